/*
 * Checks how a list of streams is reordered by drag and drop, filtered and searched, and edited
 * through deletion, undo and forms. Tests describe a list as a string of letters, build it with
 * streamsOf and read it back with namesOf. A Fixture holds the list and lends it out through a
 * binding that counts writes; RowDropDelegate and PlaylistEditing change it through that binding
 * and report through callbacks. Where writes are counted, a completed move, deletion or save makes
 * two writes and one report, and a refused one makes none. Undo offers run on a fake clock that
 * the tests advance.
 */
#include "LoFiPlayerKit/Playlist/PlaylistEditing.h"
#include "LoFiPlayerKit/Playlist/PlaylistFilter.h"
#include "LoFiPlayerKit/Playlist/RowDropDelegate.h"
#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiTestEnvironment.h"

#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;

namespace {

QUuid idOf(QChar name)
{
    // The letter's code becomes the last two hex digits: A is 0x41, so its id ends in 41. A code
    // that does not fill exactly two digits would make the string no UUID and give a null id.
    return QUuid::fromString(
        QStringLiteral("00000000-0000-0000-0000-0000000000%1").arg(name.unicode(), 2, 16));
}

// Streams named by single letters; `pinned` lists the favourites.
std::vector<Stream> streamsOf(const QString &names, const QString &pinned = {})
{
    std::vector<Stream> list;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QChar name = names[i];
        // The letter fills title and video id (vid_A_00000), the position fills order, and the
        // dates lie one second apart. The same letter gives the same id in a list built later, so
        // tests can rebuild a list and still find its streams.
        list.push_back(Stream { idOf(name), QString(name), QStringLiteral("vid_%1_00000").arg(name),
            pinned.contains(name), qint64(i),
            QDateTime::fromSecsSinceEpoch(1700000000 + i, QTimeZone::utc()) });
    }
    return list;
}

QString namesOf(const std::vector<Stream> &list)
{
    QString names;
    for (const Stream &stream : list)
        names += stream.title;
    return names;
}

// True when order runs 0, 1, 2 and so on in list order; an empty list passes.
bool numbered(const std::vector<Stream> &list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].order != qint64(i))
            return false;
    }
    return true;
}

// The view's state in one place, every write of the list counted.
struct Fixture
{
    std::vector<Stream> streams;
    int writes = 0;
    int reports = 0;
    std::optional<Stream> dragging;
    std::optional<QUuid> dropTarget;

    Vodoziriru::Flow::Binding<std::vector<Stream>> binding()
    {
        // Both functions hold this Fixture's address, so it has to stay in place and outlive the
        // binding. The getter returns a copy: changing that copy leaves the list alone until it is
        // written back. A write counts even if the list is the same.
        return { [this] { return streams; },
            [this](const std::vector<Stream> &s) { streams = s, ++writes; } };
    }

    RowDropDelegate delegateFor(QChar name)
    {
        // The named stream must be in the list, as the iterator found here is read straight away.
        const auto row = std::find_if(
            streams.begin(), streams.end(), [&](const Stream &s) { return s.id == idOf(name); });
        // The dragged stream and the drop target are passed as getter and setter pairs, so
        // delegates of different rows share one state. The last callback counts reports.
        return RowDropDelegate { *row, binding(),
            { [this] { return dragging; }, [this](const auto &s) { dragging = s; } },
            { [this] { return dropTarget; }, [this](const auto &id) { dropTarget = id; } },
            [this] { ++reports; } };
    }
};

} // namespace

class tst_PlaylistEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void moveAndRenumber_data();
    void moveAndRenumber();
    void dropWithoutMove_data();
    void dropWithoutMove();
    void dropTargetFollowsThePointer();
    void filterAndSearch_data();
    void filterAndSearch();
    void storedFilterReadsLeniently();
    void deleteStream_data();
    void deleteStream();
    void undoInsideAndAfterTheWindow_data();
    void undoInsideAndAfterTheWindow();
    void secondDeletionReplacesTheOffer();
    void formsExcludeEachOther();
    void editSave_data();
    void editSave();
};

void tst_PlaylistEditing::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_PlaylistEditing::moveAndRenumber_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QChar>("dragged");
    QTest::addColumn<QChar>("target");
    QTest::addColumn<QString>("expected");
    // A drop puts the dragged stream directly before the target. Taking A out leaves BCD, with C
    // now at position 1, and A goes in there.
    QTest::newRow("down onto C") << "ABCD" << QChar('A') << QChar('C') << "BACD";
    QTest::newRow("up onto B") << "ABCD" << QChar('D') << QChar('B') << "ADBC";
    // A already stands directly before B, so the names keep their order.
    QTest::newRow("onto the row below") << "ABCD" << QChar('A') << QChar('B') << "ABCD";
    QTest::newRow("onto itself") << "ABCD" << QChar('B') << QChar('B') << "ABCD";
    QTest::newRow("onto the first row") << "ABCD" << QChar('C') << QChar('A') << "CABD";
    // A lands before the last row, not after it.
    QTest::newRow("onto the last row") << "ABCD" << QChar('A') << QChar('D') << "BCAD";
}

void tst_PlaylistEditing::moveAndRenumber()
{
    QFETCH(QString, list);
    QFETCH(QChar, dragged);
    QFETCH(QChar, target);
    QFETCH(QString, expected);
    Fixture f;
    f.streams = streamsOf(list);
    for (Stream &stream : f.streams)
        stream.order += 10; // stale numbers the drop rewrites
    // Made before the drag starts, so the delegate has to read the dragged stream through its
    // binding at the time of the drop.
    const RowDropDelegate delegate = f.delegateFor(target);
    f.dragging = *std::find_if(
        f.streams.begin(), f.streams.end(), [&](const Stream &s) { return s.id == idOf(dragged); });
    QVERIFY(delegate.validateDrop());
    delegate.dropEntered();
    QCOMPARE(f.dropTarget, std::optional(idOf(target)));
    QVERIFY(delegate.performDrop());
    QCOMPARE(namesOf(f.streams), expected);
    QVERIFY(numbered(f.streams));
    // The count is the same for rows that leave the names in place: such a drop still renumbers
    // the list and reports.
    QCOMPARE(f.writes, 2);
    QCOMPARE(f.reports, 1);
    // A finished drop ends the drag and removes the mark from the target row.
    QCOMPARE(f.dragging, std::nullopt);
    QCOMPARE(f.dropTarget, std::nullopt);
}

void tst_PlaylistEditing::dropWithoutMove_data()
{
    QTest::addColumn<bool>("dragging");
    QTest::addColumn<QString>("listAtDrop");
    QTest::newRow("a text drop from elsewhere") << false << "ABC";
    QTest::newRow("the dragged stream was deleted") << true << "BC";
}

void tst_PlaylistEditing::dropWithoutMove()
{
    QFETCH(bool, dragging);
    QFETCH(QString, listAtDrop);
    Fixture f;
    f.streams = streamsOf("ABC");
    // Built while the list still holds A. The list is replaced below, so the drop has to go by the
    // list as it is then.
    const RowDropDelegate delegate = f.delegateFor('C');
    if (dragging)
        f.dragging = f.streams[0];
    f.streams = streamsOf(listAtDrop);
    delegate.dropEntered();
    QVERIFY(!delegate.performDrop());
    QCOMPARE(namesOf(f.streams), listAtDrop);
    QCOMPARE(f.writes, 0);
    QCOMPARE(f.reports, 0);
    // A refused drop cleans up like a successful one; otherwise a later drop could act on the old
    // stream and a row would stay marked.
    QCOMPARE(f.dragging, std::nullopt);
    QCOMPARE(f.dropTarget, std::nullopt);
}

void tst_PlaylistEditing::dropTargetFollowsThePointer()
{
    Fixture f;
    f.streams = streamsOf("ABC");
    const RowDropDelegate b = f.delegateFor('B');
    const RowDropDelegate c = f.delegateFor('C');
    b.dropEntered();
    c.dropEntered();
    b.dropExited(); // B's exit arrives after C's entry
    // An exit clears the target only if it is still the row being left. Entering C set the target
    // to C, so B's late exit changes nothing, and C's own exit clears it.
    QCOMPARE(f.dropTarget, std::optional(idOf('C')));
    c.dropExited();
    QCOMPARE(f.dropTarget, std::nullopt);
}

void tst_PlaylistEditing::filterAndSearch_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    // Titles: A "Rainy Café", B "Morning JAZZ", C "Café" spelt decomposed,
    // D "Deep Focus"; channels: A "Lofi Girl", B "Jazz Café", D none.
    QTest::newRow("no query, sorted by order") << "all"
                                               << ""
                                               << "DABC";
    QTest::newRow("blank query") << "all"
                                 << "  \n"
                                 << "DABC";
    QTest::newRow("favourites only") << "favorites"
                                     << ""
                                     << "DB";
    // The word names no filter, so fromString returns its second argument, which the test sets to
    // all.
    QTest::newRow("unknown stored filter reads as all") << "pinned"
                                                        << ""
                                                        << "DABC";
    QTest::newRow("case differs") << "all"
                                  << "jazz"
                                  << "B";
    QTest::newRow("trimmed query") << "all"
                                   << "  jazz "
                                   << "B";
    QTest::newRow("channel name") << "all"
                                  << "lofi"
                                  << "A";
    // Case is ignored but accents are not. C's title holds a plain e followed by a combining
    // accent, so a raw search for cafe would find it; the text has to be composed before it is
    // compared.
    QTest::newRow("accent must match") << "all"
                                       << "cafe"
                                       << "";
    // A matches by its title, B by its channel name and C by its decomposed title.
    QTest::newRow("composed matches decomposed") << "all" << QString::fromUtf8("caf\u00e9") << "ABC";
    QTest::newRow("upper case accent") << "all" << QString::fromUtf8("CAF\u00c9") << "ABC";
    // B and D are the favourites, and B matches through its channel name.
    QTest::newRow("favourites and search") << "favorites" << QString::fromUtf8("café") << "B";
    QTest::newRow("video id is not searched") << "all"
                                              << "vid_"
                                              << "";
    // C and D have no channel name; a text that stands in for a missing one must give no hits.
    QTest::newRow("fallback channel is not searched") << "all"
                                                      << "youtube"
                                                      << "";
}

void tst_PlaylistEditing::filterAndSearch()
{
    QFETCH(QString, filter);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    std::vector<Stream> list = streamsOf("ABCD", "BD");
    list[0].title = QString::fromUtf8("Rainy Caf\u00e9");
    list[1].title = "Morning JAZZ";
    list[2].title = QString::fromUtf8("Cafe\u0301");
    list[3].title = "Deep Focus";
    // D comes first with -1, then A with 0, then B and C, which share 1: hence DABC.
    list[3].order = -1;
    list[2].order = list[1].order; // equal numbers keep the list's order
    // Channel names are keyed by video id, not by the stream's own id.
    const ChannelNames names { { list[0].videoId, "Lofi Girl" },
        { list[1].videoId, QString::fromUtf8("Jazz Caf\u00e9") } };
    const auto shown = PlaylistListing::visible(list, fromString(filter, PlaylistFilter::all), query, names);
    // The titles were replaced above, so the letter is read from the video id, at position 4 of
    // vid_A_00000.
    QString letters;
    for (const Stream &stream : shown)
        letters += stream.videoId.at(4);
    QCOMPARE(letters, expected);
}

void tst_PlaylistEditing::storedFilterReadsLeniently()
{
    // A stored word that names no filter must read as all.
    lofiDefaults().setString(PlaylistListing::filterKey, "starred");
    QVERIFY(PlaylistListing::storedFilter() == PlaylistFilter::all);
    PlaylistListing::storeFilter(PlaylistFilter::favorites);
    // The stored word itself is checked too: if it changed, settings saved under the old word
    // would read as all.
    QCOMPARE(lofiDefaults().string(PlaylistListing::filterKey), std::optional<QString>("favorites"));
    QVERIFY(PlaylistListing::storedFilter() == PlaylistFilter::favorites);
}

void tst_PlaylistEditing::deleteStream_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QChar>("deleted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("successor"); // "-": onDeleteCurrent not called; "": called with none
    // The successor is the stream that takes over the deleted one's position: B leaves position 1,
    // and C is there afterwards.
    QTest::newRow("current in the middle") << "ABC"
                                           << "B" << QChar('B') << "AC"
                                           << "C";
    // No stream follows C, so the new last one takes over.
    QTest::newRow("current and last") << "ABC"
                                      << "C" << QChar('C') << "AB"
                                      << "B";
    QTest::newRow("another than the current") << "ABC"
                                              << "B" << QChar('A') << "BC"
                                              << "-";
    QTest::newRow("nothing current") << "ABC"
                                     << "" << QChar('A') << "BC"
                                     << "-";
    // A list may not lose its last stream. The test recognises a refused deletion by an expected
    // list equal to the one it started with.
    QTest::newRow("the only stream") << "A"
                                     << "A" << QChar('A') << "A"
                                     << "-";
    QTest::newRow("a stream gone meanwhile") << "AB"
                                             << "" << QChar('Z') << "AB"
                                             << "-";
}

void tst_PlaylistEditing::deleteStream()
{
    QFETCH(QString, list);
    QFETCH(QString, current);
    QFETCH(QChar, deleted);
    QFETCH(QString, expected);
    QFETCH(QString, successor);
    Fixture f;
    f.streams = streamsOf(list);
    auto clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    PlaylistEditing editing(f.binding(), clock);
    if (!current.isEmpty())
        editing.currentId = idOf(current[0]);
    editing.onAfterChange = [&] { ++f.reports; };
    QStringList handedOver;
    // Runs before deleteStream returns, as the test reads the result right after that call. It
    // would record an empty string if there were no successor.
    editing.onDeleteCurrent = [&](const std::optional<Stream> &next) {
        QCOMPARE(f.reports, 1); // the change report comes first
        handedOver << (next ? next->title : QString());
    };
    // Built on its own, this stream has order 0 and the first date, so for B it differs from the
    // list's entry. deleteStream therefore cannot rely on comparing whole streams.
    Stream target = streamsOf(QString(deleted))[0];
    editing.deleteStream(target);
    QCOMPARE(namesOf(f.streams), expected);
    QVERIFY(numbered(f.streams));
    const bool refused = expected == list;
    QCOMPARE(f.writes, refused ? 0 : 2);
    QCOMPARE(f.reports, refused ? 0 : 1);
    QCOMPARE(handedOver, successor == "-" ? QStringList() : QStringList { successor });
    QCOMPARE(editing.showUndo(), !refused);
    if (!refused) {
        QCOMPARE(editing.lastDeletedTitle(), QString(deleted));
        // The position is the one before the deletion, 1 for B in ABC, because undo needs it to
        // put the stream back.
        QCOMPARE(editing.recentlyDeletedIndex(), std::optional<qsizetype>(list.indexOf(deleted)));
    }
}

void tst_PlaylistEditing::undoInsideAndAfterTheWindow_data()
{
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("undo at once") << 0 << "all"
                                  << "ABC";
    QTest::newRow("undo just inside five seconds") << 4999 << "all"
                                                   << "ABC";
    // The offer ends at exactly 5000 ms: at 4999 undo still restores B, at 5000 it does nothing.
    QTest::newRow("undo after five seconds") << 5000 << "all"
                                             << "AC";
    QTest::newRow("favourites shown: back among hidden ones") << 1000 << "favorites"
                                                              << "ABC";
}

void tst_PlaylistEditing::undoInsideAndAfterTheWindow()
{
    QFETCH(int, waitMs);
    QFETCH(QString, expected);
    Fixture f;
    f.streams = streamsOf("ABC", "AB");
    // Shared with PlaylistEditing, so advancing it here makes the offer run out without real
    // waiting.
    auto clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    PlaylistEditing editing(f.binding(), clock);
    editing.currentId = idOf('B');
    int currentReports = 0;
    editing.onAfterChange = [&] { ++f.reports; };
    editing.onDeleteCurrent = [&](const std::optional<Stream> &) { ++currentReports; };
    const Stream deleted = f.streams[1];
    editing.deleteStream(deleted);
    clock->advance(std::chrono::milliseconds(waitMs));
    const bool open = waitMs < 5000;
    QCOMPARE(editing.showUndo(), open);
    QCOMPARE(editing.recentlyDeleted().has_value(), open);
    editing.undoDelete();
    QCOMPARE(namesOf(f.streams), expected);
    QVERIFY(numbered(f.streams));
    // The deletion makes one report, and undo adds a second if its offer was still open.
    QCOMPARE(f.reports, open ? 2 : 1);
    // Undo brings the stream back without calling onDeleteCurrent again, although B was the
    // current one.
    QCOMPARE(currentReports, 1);
    QVERIFY(!editing.showUndo());
    // No timer may be left over, whether the offer was used or ran out.
    QVERIFY(clock->pending().empty());
    if (open) {
        Stream back = f.streams[1];
        back.order = deleted.order;
        QCOMPARE(back, deleted); // every field but order as it was
    }
}

void tst_PlaylistEditing::secondDeletionReplacesTheOffer()
{
    Fixture f;
    f.streams = streamsOf("ABCD");
    auto clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    PlaylistEditing editing(f.binding(), clock);
    // A is deleted at 0 s, so its offer would end at 5 s. B follows at 3 s, which moves the end to
    // 8 s. At 5.5 s the offer must still be open, so the first timer may not close the second
    // offer.
    editing.deleteStream(f.streams[0]);
    clock->advance(3s);
    editing.deleteStream(f.streams[0]); // B, now first
    QCOMPARE(editing.lastDeletedTitle(), QStringLiteral("B"));
    clock->advance(2500ms); // past the first deletion's five seconds
    QVERIFY(editing.showUndo());
    // The list shrank while the offer was open: D returns at the end.
    editing.deleteStream(f.streams[1]);
    // D was deleted from position 1, which the emptied list no longer has, so undo has to fall
    // back to the end of the list.
    f.streams.clear();
    editing.undoDelete();
    QCOMPARE(namesOf(f.streams), QStringLiteral("D"));
    // An undo uses up its offer. If it stayed open, the next call would add a second D.
    f.streams = streamsOf("D");
    editing.undoDelete(); // no offer open
    QCOMPARE(namesOf(f.streams), QStringLiteral("D"));
}

void tst_PlaylistEditing::formsExcludeEachOther()
{
    Fixture f;
    f.streams = streamsOf("AB");
    PlaylistEditing editing(f.binding(), std::make_shared<LoFiTest::FakeLoFiClock>());
    editing.toggleAdd();
    QVERIFY(editing.showAdd());
    // Switching edit mode on closes the add form, but opening the add form later leaves edit mode
    // on. The add form and the form for one stream close each other.
    editing.toggleEditing();
    QVERIFY(editing.editing());
    QVERIFY(!editing.showAdd());
    editing.beginEdit(idOf('A'));
    editing.toggleAdd();
    QVERIFY(editing.showAdd());
    QCOMPARE(editing.editingStreamId(), std::nullopt);
    QVERIFY(editing.editing());
    editing.beginEdit(idOf('B'));
    QVERIFY(!editing.showAdd());
    editing.toggleEditing(); // leaving edit mode keeps the edit form
    QCOMPARE(editing.editingStreamId(), std::optional(idOf('B')));
}

void tst_PlaylistEditing::editSave_data()
{
    QTest::addColumn<QChar>("edited");
    QTest::addColumn<bool>("found");
    QTest::newRow("a stream of the list") << QChar('B') << true;
    // Z is not in the list, so saving has to close the form without a write or a report.
    QTest::newRow("a stream deleted while its form was open") << QChar('Z') << false;
}

void tst_PlaylistEditing::editSave()
{
    QFETCH(QChar, edited);
    QFETCH(bool, found);
    Fixture f;
    f.streams = streamsOf("ABC", "B");
    const std::vector<Stream> before = f.streams;
    PlaylistEditing editing(f.binding(), std::make_shared<LoFiTest::FakeLoFiClock>());
    editing.onAfterChange = [&] { ++f.reports; };
    editing.beginEdit(idOf(edited));
    // The second argument is the new video id and the third the new title. Comparing whole lists
    // below shows that B keeps its id, favourite mark, order and date, and that A and C are
    // untouched.
    editing.saveEdit(idOf(edited), "ydPWIQ-B1yM", "Rainy Night Jazz");
    QCOMPARE(editing.editingStreamId(), std::nullopt);
    QCOMPARE(f.writes, found ? 2 : 0);
    QCOMPARE(f.reports, found ? 1 : 0);
    std::vector<Stream> expected = before;
    if (found) {
        expected[1].videoId = "ydPWIQ-B1yM";
        expected[1].title = "Rainy Night Jazz";
    }
    QVERIFY(f.streams == expected);
}

QTEST_MAIN(tst_PlaylistEditing)
#include "tst_PlaylistEditing.moc"
