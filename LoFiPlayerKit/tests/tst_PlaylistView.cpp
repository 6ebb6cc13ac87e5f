/*
 * Puts playlist rows and the whole playlist view through real Qt clicks, keys and text input, then
 * compares what they show with what reaches their callbacks. Row tests keep one stream in a local
 * variable that the row reads and writes through two lambdas, while view tests hand over a list
 * owner's binding and inspect that owner afterwards. Rows and views share a fake clock that moves
 * when a test advances it, so delays can be checked to the millisecond; fades are awaited in real
 * time. The stored filter is cleared before each test, because it outlives the view that wrote it.
 */
#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/AddStreamForm.h"
#include "LoFiPlayerKit/EditStreamForm.h"
#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/Playlist/PlaylistRow.h"
#include "LoFiPlayerKit/Playlist/PlaylistView.h"
#include "LoFiTestEnvironment.h"
#include "PlaylistFixture.h"

#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Localized.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

using namespace LoFiPlayerKit;
using namespace PlaylistTest;
using namespace std::chrono_literals;

namespace {

// Records callbacks by name in one list, so a single comparison checks which ones ran, how often
// and in what order. The lambdas capture this object's address: it must stay where it is and
// outlive the row, which is why the tests declare it before the row.
struct RowCalls
{
    QStringList calls;
    PlaylistRow::Actions actions()
    {
        // The callbacks are matched by position, so their order here must follow the members of
        // PlaylistRow::Actions. Swapping two of them would still compile, but each would log the
        // other's name.
        return { [this] { calls << "play"; }, [this] { calls << "toggle"; }, [this] { calls << "open"; },
            [this] { calls << "delete"; }, [this] { calls << "change"; }, [this] { calls << "edit"; } };
    }
};

} // namespace

class tst_PlaylistView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowPlaySymbolAndClick_data();
    void rowPlaySymbolAndClick();
    void rowFavoriteAndMenu();
    void rowEditModeAndDisabledDelete();
    void rowMorphPauseEndsAfterTheFirstChange();
    void emptyStates_data();
    void emptyStates();
    void rowsShowSubtitlesAndCurrent();
    void deleteOffersUndoAsPlainText();
    void editFormSavesThroughTheList();
    void scrollsToTheCurrentRow_data();
    void scrollsToTheCurrentRow();
    void keysStopAtNamedControlsInSight();

private:
    // One clock serves all the tests and is not reset between them, so its time adds up. A test
    // should rely on the steps it advances, not on an absolute time.
    std::shared_ptr<LoFiTest::FakeLoFiClock> m_clock = std::make_shared<LoFiTest::FakeLoFiClock>();
};

void tst_PlaylistView::initTestCase()
{
    // Switches QStandardPaths to its test locations, so files placed through it stay apart from
    // the user's own. It has to come before the first use of such a path.
    QStandardPaths::setTestModeEnabled(true);
    LoFiTest::useEndpoints(QUrl(QStringLiteral("http://127.0.0.1:9"))); // nothing is fetched
    LoFiTest::useProgramStringTables();
}

void tst_PlaylistView::init()
{
    // Qt Test calls this before each data row as well as before each plain test. A "favorites"
    // filter left by an earlier row would otherwise hide the unpinned streams that later tests
    // expect to see.
    lofiDefaults().removeObject(PlaylistListing::filterKey);
}

// The symbol depends on both flags, the callback on isCurrent alone. With isCurrent false and
// isPlaying true, something else is playing, so the row still shows "play.fill" and calls "play";
// a current row calls "toggle" whether it is playing or paused.
void tst_PlaylistView::rowPlaySymbolAndClick_data()
{
    QTest::addColumn<bool>("isCurrent");
    QTest::addColumn<bool>("isPlaying");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("call");
    QTest::newRow("another row while playing") << false << true << "play.fill"
                                               << "play";
    QTest::newRow("current, playing") << true << true << "pause.fill"
                                      << "toggle";
    QTest::newRow("current, paused") << true << false << "play.fill"
                                     << "toggle";
}

void tst_PlaylistView::rowPlaySymbolAndClick()
{
    QFETCH(bool, isCurrent);
    QFETCH(bool, isPlaying);
    QFETCH(QString, symbol);
    QFETCH(QString, call);
    Stream stream = streamsOf("A")[0];
    RowCalls calls;
    // The row state is filled by position: current, playing, edit mode, subtitle, delete disabled.
    // The row works on the local stream through the getter and setter, so the stream must be
    // declared first and outlive it.
    PlaylistRow row({ [&] { return stream; }, [&](const Stream &s) { stream = s; } },
        { isCurrent, isPlaying, false, "Lofi Girl", false }, calls.actions(), m_clock);
    row.resize(340, PlaylistRow::rowHeight);
    row.show();
    QCOMPARE(row.playSymbol(), symbol);
    QCOMPARE(row.playButton()->systemName(), symbol);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(150, 22)); // on the texts
    QTest::mouseClick(row.thumbnail(), Qt::LeftButton, {}, QPoint(20, 16));
    QTest::mouseClick(row.playButton(), Qt::LeftButton);
    // Three clicks must give exactly three calls. If a click on the thumbnail or the button also
    // counted as a click on the row behind it, the list would be longer.
    QCOMPARE(calls.calls, QStringList({ call, call, call }));
}

void tst_PlaylistView::rowFavoriteAndMenu()
{
    Stream stream = streamsOf("A")[0];
    RowCalls calls;
    PlaylistRow row({ [&] { return stream; }, [&](const Stream &s) { stream = s; } },
        { false, false, false, "", false }, calls.actions(), m_clock);
    row.resize(340, PlaylistRow::rowHeight);
    row.show();
    QVERIFY(!row.isStarShown());
    QCOMPARE(row.makeMenu()->actions().first()->text(), QStringLiteral("Add to Favourites"));
    // The menu entry has to do two things: write the pinned flag back through the setter, which
    // the local stream shows, and report a single "change". The star then appears without a call
    // to setState.
    row.makeMenu()->actions().first()->trigger();
    QVERIFY(stream.pinned);
    QVERIFY(row.isStarShown());
    QCOMPARE(calls.calls, QStringList { "change" });
    QTest::mouseClick(row.starButton(), Qt::LeftButton, {}, row.starButton()->rect().center());
    QVERIFY(!stream.pinned);
    QCOMPARE(calls.calls, QStringList({ "change", "change" })); // the row's click did not run
    QMenu *menu = row.makeMenu();
    QStringList texts;
    // Separators are recorded as "-", so the comparison covers the grouping of the entries as well
    // as their texts and order. The first entry reads "Add to Favourites" again because the star
    // click has just unpinned the stream.
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts,
        QStringList(
            { "Add to Favourites", QString::fromUtf8("Edit\u2026"), "Open in Browser", "-", "Delete" }));
    // The indices count the separator: 1 is edit, 2 is open and 4 is delete, with the separator at
    // 3. A new entry in the menu shifts them.
    menu->actions()[1]->trigger();
    menu->actions()[2]->trigger();
    menu->actions()[4]->trigger();
    QCOMPARE(calls.calls, QStringList({ "change", "change", "edit", "open", "delete" }));
}

void tst_PlaylistView::rowEditModeAndDisabledDelete()
{
    Stream stream = streamsOf("A")[0];
    RowCalls calls;
    PlaylistRow row({ [&] { return stream; }, [&](const Stream &s) { stream = s; } },
        { false, false, false, "", true }, calls.actions(), m_clock);
    row.resize(340, PlaylistRow::rowHeight);
    row.show();
    // QWidget::isVisible() is false for a child until its parent is shown, so the row must be
    // shown before this check says anything about edit mode.
    QVERIFY(!row.editButton()->isVisible());
    QVERIFY(!row.deleteBadge()->isVisible());
    row.setState({ false, false, true, "", true });
    QVERIFY(row.editButton()->isVisible());
    QCOMPARE(row.editButton()->accessibleName(), QStringLiteral("Edit A"));
    QVERIFY(row.deleteBadge()->isVisible());
    QVERIFY(row.editButton()->x() < row.playButton()->x());
    // Delete is disabled in this state, so the click must leave no trace; the comparison below,
    // with only "edit" and "play" in the log, proves it. The play button keeps working in edit
    // mode.
    QTest::mouseClick(row.deleteBadge(), Qt::LeftButton, {}, row.deleteBadge()->rect().center());
    QVERIFY(!row.makeMenu()->actions().last()->isEnabled());
    QTest::mouseClick(row.editButton(), Qt::LeftButton);
    QTest::mouseClick(row.playButton(), Qt::LeftButton);
    QCOMPARE(calls.calls, QStringList({ "edit", "play" }));
    // Only the last flag differs from the state before, so the "delete" that follows comes from
    // enabling deletion and nothing else.
    row.setState({ false, false, true, "", false });
    QTest::mouseClick(row.deleteBadge(), Qt::LeftButton, {}, row.deleteBadge()->rect().center());
    QCOMPARE(calls.calls.last(), QStringLiteral("delete"));
}

void tst_PlaylistView::rowMorphPauseEndsAfterTheFirstChange()
{
    Stream stream = streamsOf("A")[0];
    PlaylistRow row({ [&] { return stream; }, [&](const Stream &s) { stream = s; } }, {}, {}, m_clock);
    QVERIFY(!row.suppressMorph()); // not on first appearance
    // Timed from this change: the second change comes at 200 ms, the morph is still suppressed at
    // 349 ms and free again at 350 ms. The second change therefore does not buy a further full
    // pause of its own.
    row.setState({ true, true, false, "", false });
    QVERIFY(row.suppressMorph());
    m_clock->advance(200ms);
    row.setState({ false, true, false, "", false });
    m_clock->advance(149ms);
    QVERIFY(row.suppressMorph());
    m_clock->advance(1ms);
    QVERIFY(!row.suppressMorph()); // the first reset, 0.15 s after the second change
}

// An empty symbol marks a case where no empty state may show. A query of blanks counts as no
// query, so "   " keeps the star text, while "x" turns the same empty favourites list into "No
// results".
void tst_PlaylistView::emptyStates_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("text");
    QTest::newRow("no favourites") << "AB"
                                   << "favorites"
                                   << ""
                                   << "star"
                                   << "No favourites yet";
    QTest::newRow("no favourites, blank query") << "AB"
                                                << "favorites"
                                                << "   "
                                                << "star"
                                                << "No favourites yet";
    QTest::newRow("no favourites, a query") << "AB"
                                            << "favorites"
                                            << "x"
                                            << "magnifyingglass"
                                            << "No results";
    QTest::newRow("no streams") << ""
                                << "all"
                                << ""
                                << "music.note.list"
                                << "No streams yet";
    QTest::newRow("nothing found") << "AB"
                                   << "all"
                                   << "zz"
                                   << "magnifyingglass"
                                   << "No results";
    QTest::newRow("unknown stored filter") << "AB"
                                           << "starred"
                                           << ""
                                           << ""
                                           << "";
}

void tst_PlaylistView::emptyStates()
{
    QFETCH(QString, list);
    QFETCH(QString, filter);
    QFETCH(QString, query);
    QFETCH(QString, symbol);
    QFETCH(QString, text);
    // Stored before the view is built, so that the view starts out with this filter. The query is
    // typed later, into a view already on screen, which also checks that the empty state follows
    // the text.
    lofiDefaults().setString(PlaylistListing::filterKey, filter);
    ListOwner owner { streamsOf(list) };
    PlaylistView view(owner.binding(), {}, m_clock);
    view.show();
    view.searchField()->setText(query);
    QCOMPARE(view.emptyState()->isVisible(), !symbol.isEmpty());
    if (!symbol.isEmpty()) {
        QCOMPARE(view.emptySymbol(), symbol);
        QCOMPARE(view.emptyText(), text);
    } else {
        // The stored "starred" names no known filter and is read as all, so A and B are listed and
        // no empty state appears. The click that follows must write the new filter to the defaults
        // at once.
        QVERIFY(view.filter() == PlaylistFilter::all);
        QTest::mouseClick(view.favoritesButton(), Qt::LeftButton);
        QCOMPARE(lofiDefaults().string(PlaylistListing::filterKey), std::optional<QString>("favorites"));
        // The filter reads as a toggle named by its text, checked while it filters; its
        // press through accessibility switches it back.
        QAccessibleInterface *chip = QAccessible::queryAccessibleInterface(view.favoritesButton());
        QCOMPARE(chip->text(QAccessible::Name), MoreUI::localized(QStringLiteral("Favorites")));
        QVERIFY(chip->state().checked);
        chip->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(view.filter() == PlaylistFilter::all);
        QVERIFY(!chip->state().checked);
        QCOMPARE(QAccessible::queryAccessibleInterface(view.searchField())->text(QAccessible::Name),
            MoreUI::localized(QStringLiteral("Search")));
    }
}

void tst_PlaylistView::rowsShowSubtitlesAndCurrent()
{
    ListOwner owner { streamsOf("ABC") };
    QStringList played;
    PlaylistView view(owner.binding(),
        { [&](const Stream &s) { played << s.title; }, [&] { played << "toggle"; } }, m_clock);
    // The map goes from video id to subtitle. A has an entry and shows "Lofi Girl"; C has none and
    // falls back to "YouTube". The playing flag applies to the current row B alone, so A must not
    // read as playing.
    view.setPlayer(idOf('B'), true, { { videoIdOf('A'), "Lofi Girl" } });
    view.show();
    QCOMPARE(view.row(idOf('A'))->state().subtitle, QStringLiteral("Lofi Girl"));
    QCOMPARE(view.row(idOf('C'))->state().subtitle, QStringLiteral("YouTube"));
    QVERIFY(view.row(idOf('B'))->state().isCurrent);
    QVERIFY(view.row(idOf('B'))->state().isPlaying);
    QVERIFY(!view.row(idOf('A'))->state().isPlaying);
    QVERIFY(view.row(idOf('A'))->y() < view.row(idOf('B'))->y());
    QTest::mouseClick(view.row(idOf('A')), Qt::LeftButton, {}, QPoint(150, 22));
    QTest::mouseClick(view.row(idOf('B')), Qt::LeftButton, {}, QPoint(150, 22));
    // A click on another row passes its stream to the first callback, giving "A"; a click on the
    // current row B goes to the second one, giving "toggle".
    QCOMPARE(played, QStringList({ "A", "toggle" }));
    // The lower-case "b" still finds the stream titled B. A row filtered out has no widget, so
    // row() returns null for A; callers must allow for that.
    view.searchField()->setText("b");
    QCOMPARE(view.row(idOf('A')), nullptr);
    QVERIFY(view.row(idOf('B')));
}

void tst_PlaylistView::deleteOffersUndoAsPlainText()
{
    ListOwner owner { streamsOf("AB") };
    // The title holds markup so that a label that interpreted rich text would show it differently
    // from the plain text expected below.
    owner.streams[1].title = "<b>Night</b>";
    std::vector<std::optional<Stream>> goOn;
    PlaylistView view(owner.binding(),
        { {}, {}, {}, [&] { ++owner.reports; }, [&](const std::optional<Stream> &s) { goOn.push_back(s); } },
        m_clock);
    // B is made current because deleting the current stream must also name the stream to go on
    // with: the last callback gets A, once.
    view.setPlayer(idOf('B'), false, {});
    view.show();
    QTest::mouseClick(view.editButton(), Qt::LeftButton);
    QCOMPARE(view.editButton()->systemName(), QStringLiteral("checkmark"));
    QWidget *badge = view.row(idOf('B'))->deleteBadge();
    QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
    QCOMPARE(namesOf(owner.streams), QStringLiteral("A"));
    // The removed row's picture fades out and goes: the row left and the empty state stay.
    QWidget *column = view.listArea()->widget();
    // Just after the deletion the column holds more than two direct children, since the removed
    // row's picture is still fading. The data has already changed by then: the list above reads
    // "A" without any wait.
    QVERIFY(column->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size() > 2);
    QTRY_COMPARE(column->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    QCOMPARE(owner.reports, 1);
    QCOMPARE(goOn.size(), size_t(1));
    QCOMPARE(goOn[0]->title, QStringLiteral("A"));
    QVERIFY(view.undoToast()->isVisible());
    auto *text = view.undoToast()->findChild<QLabel *>();
    // Plain text keeps the tags of the title visible as typed, and the toast's text is compared
    // with them included.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QCOMPARE(text->text(), QStringLiteral("Deleted \"<b>Night</b>\""));
    // The last stream left cannot be deleted.
    QVERIFY(view.row(idOf('A'))->state().disableDelete);
    // Undo puts the stream back in its old place after A; the expected value is simply the two
    // titles joined. It counts as a second report, just as the deletion was the first.
    QTest::mouseClick(view.undoButton(), Qt::LeftButton);
    QCOMPARE(namesOf(owner.streams), QStringLiteral("A<b>Night</b>"));
    QCOMPARE(owner.reports, 2);
    // The toast lets the mouse through as soon as undo is pressed, although it stays visible until
    // its fade ends, so it does not block the rows beneath meanwhile.
    QVERIFY(view.undoToast()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTRY_VERIFY(!view.undoToast()->isVisible()); // faded out

    // A long title is cut at the tail.
    owner.streams[0].title = QString(200, QChar('x'));
    // The title was changed directly in the owner's list, behind the view's back, so the view has
    // to be refreshed before the deletion. The label found earlier is used again, as the second
    // deletion shows its text in the same toast.
    view.refresh();
    view.editing().deleteStream(owner.streams[0]);
    QVERIFY(text->text().endsWith(QChar(0x2026)));
    QVERIFY(text->fontMetrics().horizontalAdvance(text->text()) <= text->width());
}

void tst_PlaylistView::editFormSavesThroughTheList()
{
    ListOwner owner { streamsOf("AB") };
    PlaylistView view(owner.binding(), { {}, {}, {}, [&] { ++owner.reports; } }, m_clock);
    view.show();
    QTest::mouseClick(view.addButton(), Qt::LeftButton);
    QVERIFY(view.addForm()->isPresented());
    QCOMPARE(view.addButton()->systemName(), QStringLiteral("xmark"));
    // Choosing Edit closes the add form that was just opened, so the two forms are not presented
    // together.
    view.row(idOf('B'))->makeMenu()->actions()[1]->trigger(); // "Edit…"
    QVERIFY(!view.addForm()->isPresented());
    QVERIFY(view.editForm());
    view.editForm()->save(); // the entry's own video counts as valid
    QCOMPARE(view.editing().editingStreamId(), std::nullopt);
    QCOMPARE(owner.reports, 1);
    // Writes and reports are counted apart: by now the list has been written twice but reported
    // once. The titles and their order come through the save unchanged.
    QCOMPARE(owner.writes, 2);
    QCOMPARE(namesOf(owner.streams), QStringLiteral("AB"));
    // Gives the event loop a turn before the form is expected to be gone. Code that keeps a
    // pointer to the edit form must not use it past that point.
    QTest::qWait(0);
    QVERIFY(!view.editForm());
}

void tst_PlaylistView::scrollsToTheCurrentRow_data()
{
    QTest::addColumn<char>("current");
    QTest::addColumn<char>("atTop"); // the stream whose row is at the top; 0: the list's own top
    QTest::newRow("first") << 'A' << '\0';
    QTest::newRow("third, in sight from the top") << 'C' << '\0';
    QTest::newRow("eighth, out of sight") << 'H' << 'G';
}

// The current row comes into sight, second from the top, only when the list
// would not show it from its top: the first streams stay in sight where they can.
void tst_PlaylistView::scrollsToTheCurrentRow()
{
    QFETCH(char, current);
    QFETCH(char, atTop);
    // Twenty rows make the list taller than its viewport, so that H starts out of sight while A
    // and C fit without scrolling.
    ListOwner owner { streamsOf("ABCDEFGHIJKLMNOPQRST") };
    PlaylistView view(owner.binding(), {}, m_clock);
    view.setPlayer(idOf(current), false, {});
    view.show();
    QCoreApplication::processEvents(); // the scroll waits for the next turn of the event loop
    QScrollBar *scroll = view.listArea()->verticalScrollBar();
    // A row's y is its distance from the top of the scrolled content, so it equals the scroll
    // value when that row is at the top. For H the value must be the y of G, the row before it;
    // for A and C it must stay 0.
    QCOMPARE(scroll->value(), atTop ? view.row(idOf(atTop))->y() : 0);
    // Taking the scroll value off the row's position turns content coordinates into viewport
    // coordinates, where the whole row must fit.
    const QRect shown = view.row(idOf(current))->geometry().translated(0, -scroll->value());
    QVERIFY(view.listArea()->viewport()->rect().contains(shown));
    // Focus is dropped first, so that the search field having it at the end shows the delayed
    // focusing at work and not focus it held already.
    view.searchField()->clearFocus();
    m_clock->advance(PlaylistView::focusDelay);
    QTRY_VERIFY(view.searchField()->hasFocus());
}

// Tab round the playlist stops only at controls named for what they do, each
// row's buttons for its stream, never at the list itself; each stop is ringed
// and none says its name again as its description. Shift+Tab from the search field goes to
// the last row, which comes into view.
void tst_PlaylistView::keysStopAtNamedControlsInSight()
{
    ListOwner owner { streamsOf("ABCDEFGHIJKLMNOPQRST") };
    PlaylistView view(owner.binding(), {}, m_clock);
    view.setPlayer(idOf('B'), true, {});
    MoreUI::KeyboardControls &controls = MoreUI::KeyboardControls::attach(view);
    view.show();
    // Qt reports no focus widget while the application has no active window, so the key checks
    // cannot start before this one.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QCoreApplication::processEvents();
    QScrollBar *scroll = view.listArea()->verticalScrollBar();
    // The current row B is visible from the top, so nothing has scrolled yet. Any later scrolling
    // is then due to the keys.
    QCOMPARE(scroll->value(), 0);

    view.searchField()->setFocus(Qt::TabFocusReason);
    // Going back from the search field wraps round to the last stop, the play button of row T.
    // That row lies below the viewport at first, and focus alone must bring it fully into view.
    QTest::keyClick(view.searchField(), Qt::Key_Backtab, Qt::ShiftModifier);
    PlaylistRow *last = view.row(idOf('T'));
    QCOMPARE(QApplication::focusWidget(), last->playButton());
    const QRect shown = last->geometry().translated(0, -scroll->value());
    QVERIFY2(
        view.listArea()->viewport()->rect().contains(shown), qPrintable(QString::number(scroll->value())));

    QStringList names;
    QStringList faults;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The round ends when focus is back on the button it left from; that last stop itself is not
    // recorded. The limit of 60 stops the loop if focus gets stuck or never returns there.
    for (int stop = 0; stop < 60 && QApplication::focusWidget() != last->playButton(); ++stop) {
        QCoreApplication::processEvents(); // the ring follows the Tab one turn later
        QWidget *focus = QApplication::focusWidget();
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(focus);
        const QString name = read->text(QAccessible::Name);
        names << name;
        const bool ringed = controls.ringedWidget() == focus || MoreUI::showsItsOwnFocus(*focus);
        // Faults are gathered instead of failing at once, so one run names every bad stop by
        // class, name and description. A widget that draws its own focus passes without the ring.
        if (name.isEmpty() || name == read->text(QAccessible::Description) || focus == view.listArea()
            || !ringed)
            faults << QStringLiteral("%1 \"%2\" (\"%3\")%4")
                          .arg(QString::fromLatin1(focus->metaObject()->className()), name,
                              read->text(QAccessible::Description),
                              ringed ? QString() : QStringLiteral(", no ring"));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    QCOMPARE(names.first(), MoreUI::localized(QStringLiteral("Search")));
    QVERIFY2(names.contains(QStringLiteral("Play A")), qPrintable(names.join(QStringLiteral(", "))));
    QVERIFY2(names.contains(QStringLiteral("Pause B")), qPrintable(names.join(QStringLiteral(", "))));
    QCOMPARE(names.count(QStringLiteral("Play Music")), 0);
}

// QTEST_MAIN creates the QApplication that widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file, and it must come after that class.
QTEST_MAIN(tst_PlaylistView)
#include "tst_PlaylistView.moc"
