/*
 * Table tests for the two steps that turn pasted text into a video id. The validity rows fix what
 * an id is: eleven characters out of ASCII letters, digits, dash and underscore. The extraction
 * rows fix where one is looked for, in bare text or in links of the known hosts, and which place
 * wins when a link offers several. Whatever is found must still pass the validity rule, so a near
 * miss gives no id rather than a repaired one.
 */
#include "LoFiPlayerKit/VideoIdentifiers.h"

#include <QTest>

using namespace LoFiPlayerKit;

class tst_VideoIdentifiers : public QObject
{
    Q_OBJECT
private slots:
    void validity_data();
    void validity();
    void extract_data();
    void extract();
};

void tst_VideoIdentifiers::validity_data()
{
    QTest::addColumn<QString>("text");
    // Kept apart from validity because a text of the wrong length is invalid without holding a
    // forbidden character, as the empty, ten and twelve character rows show.
    QTest::addColumn<bool>("forbidden");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("eleven of the alphabet") << "dQw4w9WgXcQ" << false << true;
    QTest::newRow("underscore and dash") << "ydPWIQ-B1y_" << false << true;
    // The rule looks only at shape, so an ordinary word of eleven letters passes.
    QTest::newRow("ordinary word") << "programming" << false << true;
    QTest::newRow("ten") << "dQw4w9WgXc" << false << false;
    QTest::newRow("twelve") << "dQw4w9WgXcQQ" << false << false;
    // This row and the next two are eleven characters long, so the character alone makes them
    // invalid. A letter outside ASCII is not accepted as a letter.
    QTest::newRow("accented letter") << QString::fromUtf8("dQw4w9WgXcé") << true << false;
    QTest::newRow("space") << "dQw4w9 gXcQ" << true << false;
    QTest::newRow("dot") << "dQw4w9.gXcQ" << true << false;
}

void tst_VideoIdentifiers::validity()
{
    QFETCH(QString, text);
    QFETCH(bool, forbidden);
    QFETCH(bool, valid);
    QCOMPARE(videoIDHasForbiddenCharacter(text), forbidden);
    QCOMPARE(isValidVideoID(text), valid);
}

void tst_VideoIdentifiers::extract_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id"); // empty: none
    const QString id = QStringLiteral("dQw4w9WgXcQ");
    QTest::newRow("bare, trimmed") << "  dQw4w9WgXcQ\n" << id;
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("white space only") << " \n\t "
                                      << "";
    QTest::newRow("watch with more query") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42" << id;
    QTest::newRow("watch, host in capitals") << "https://WWW.YOUTUBE.COM/watch?v=dQw4w9WgXcQ" << id;
    QTest::newRow("main host without www") << "https://youtube.com/watch?v=dQw4w9WgXcQ" << id;
    QTest::newRow("mobile host") << "https://m.youtube.com/watch?v=dQw4w9WgXcQ" << id;
    QTest::newRow("music host") << "https://music.youtube.com/watch?v=dQw4w9WgXcQ&list=x" << id;
    QTest::newRow("no-cookie embed") << "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ" << id;
    QTest::newRow("short link with query") << "https://youtu.be/dQw4w9WgXcQ?si=abc" << id;
    // Only the first part of a short link's path is the id; what follows is ignored.
    QTest::newRow("short link, more path") << "https://youtu.be/dQw4w9WgXcQ/extra" << id;
    QTest::newRow("short link, no path") << "https://youtu.be"
                                         << "";
    QTest::newRow("short link, root only") << "https://youtu.be/"
                                           << "";
    QTest::newRow("embed") << "https://www.youtube.com/embed/dQw4w9WgXcQ" << id;
    QTest::newRow("live") << "https://www.youtube.com/live/dQw4w9WgXcQ?feature=share" << id;
    QTest::newRow("shorts") << "https://www.youtube.com/shorts/dQw4w9WgXcQ" << id;
    QTest::newRow("v path") << "https://www.youtube.com/v/dQw4w9WgXcQ" << id;
    // Path markers must match a whole path part: neither the shorter "e" nor the longer "embedded"
    // stands in for "embed".
    QTest::newRow("e is no marker") << "https://www.youtube.com/e/dQw4w9WgXcQ"
                                    << "";
    QTest::newRow("embedded is no marker") << "https://www.youtube.com/embedded/dQw4w9WgXcQ"
                                           << "";
    QTest::newRow("marker last") << "https://www.youtube.com/shorts"
                                 << "";
    // "live" is followed by a part that is no id, and "embed" by nothing, so neither marker yields
    // a result.
    QTest::newRow("marker last, another marker before it") << "https://www.youtube.com/live/embed"
                                                           << "";
    // An empty v counts as absent and the path is tried. In the next row v holds ten characters:
    // it is present, so it decides, and the good id in the path is not used.
    QTest::newRow("empty v falls through to path") << "https://www.youtube.com/shorts/dQw4w9WgXcQ?v=" << id;
    QTest::newRow("short v is final") << "https://www.youtube.com/embed/dQw4w9WgXcQ?v=abcdefghij"
                                      << "";
    QTest::newRow("first v wins") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&v=ydPWIQ-B1yM" << id;
    QTest::newRow("capital V is no v") << "https://www.youtube.com/watch?V=dQw4w9WgXcQ"
                                       << "";
    // Characters other than letters, digits, dash and underscore are dropped from the candidate
    // before it is tested, so the trailing dot does no harm.
    QTest::newRow("punctuation removed") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ." << id;
    QTest::newRow("non-ASCII letter survives the filter, fails the test")
        << QString::fromUtf8("https://youtu.be/dQw4w9WgXcé") << "";
    QTest::newRow("no scheme") << "www.youtube.com/watch?v=dQw4w9WgXcQ"
                               << "";
    QTest::newRow("other host") << "https://vimeo.com/watch?v=dQw4w9WgXcQ"
                                << "";
    // The hosts are a fixed set compared as a whole, so neither an unlisted sub-domain nor a
    // longer name that starts with youtube.com is accepted.
    QTest::newRow("other sub-domain") << "https://gaming.youtube.com/watch?v=dQw4w9WgXcQ"
                                      << "";
    QTest::newRow("look-alike host") << "https://youtube.com.example.org/watch?v=dQw4w9WgXcQ"
                                     << "";
    // Exactly eleven characters long, so it is the space and not the length that rules it out.
    QTest::newRow("not a link") << "hello there"
                                << "";
    QTest::newRow("letter beyond the basic plane survives the filter, fails the test")
        << QString::fromUtf8("https://youtu.be/dQw4w9WgXc\U0001D400") << "";
    QTest::newRow("punctuation between every character")
        << "https://www.youtube.com/watch?v=d.Q.w.4.w.9.W.g.X.c.Q...." << id;
    // Filtering leaves dQw4w9WgXcQx, twelve characters. The result is not cut to eleven, so there
    // is no id.
    QTest::newRow("twelfth character kept") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ.x"
                                            << "";
    // Links have a length limit: 3000 extra characters are still read, while the row with
    // 1,048,576 gives no id although its v is good.
    QTest::newRow("long extra query item")
        << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&pp=" + QString(3000, u'p') << id;
    QTest::newRow("1 MB link") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&pp=" + QString(1 << 20, u'p')
                               << "";
}

void tst_VideoIdentifiers::extract()
{
    QFETCH(QString, text);
    QFETCH(QString, id);
    // No result and an empty string compare equal here, which lets the table write "none" as an
    // empty id.
    QCOMPARE(extractVideoID(text).value_or(QString()), id);
}

// Only text is handled, so the test runs with a core application and needs no display.
QTEST_GUILESS_MAIN(tst_VideoIdentifiers)
#include "tst_VideoIdentifiers.moc"
