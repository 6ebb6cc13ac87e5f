/*
 * Checks the release notes from their small rules up to the whole window: section headings and
 * colours, paragraph splitting, row padding, dividers, and how the window opens, resizes and
 * closes. The lower-level tests build rows and views directly, while the window tests go through
 * WhatsNewWindow::show() and look the result up in its slot. That slot is shared by the whole
 * process, so cleanup() empties it after every test.
 */
#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/WhatsNew/ReleaseViews.h"
#include "Tavelune/WhatsNew/WhatsNewService.h"
#include "Tavelune/WhatsNew/WhatsNewView.h"
#include "Tavelune/WhatsNew/WhatsNewWindow.h"

#include "MoreUI/Painting/SystemColors.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Tavelune;

namespace {

QList<Release> notes()
{
    return BuiltInWhatsNewService::builtInNotes(QStringLiteral("https://m.example/whatsnew/tavelune/"))
        .releases;
}

// A missing description and an empty one are different inputs: nullopt leaves the field as it was
// constructed, while an empty string still sets an English translation.
ReleaseItem itemWith(std::optional<QString> description, bool media)
{
    ReleaseItem item;
    item.titleValue.translations.insert("en", "T");
    if (description)
        item.descriptionValue = LocalizedString { { { "en", *description } } };
    if (media)
        item.media = ReleaseMedia { QUrl("https://m.example/a.png"), ReleaseMedia::Kind::image };
    return item;
}

} // namespace

class tst_WhatsNewWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each data row too, and also after a failed check, so a window left open cannot be
    // reused by the next test's show().
    void cleanup()
    {
        if (QWidget *window = WhatsNewWindow::slot().window())
            window->close();
        QTRY_VERIFY(!WhatsNewWindow::slot().window());
    }
    void sectionStyle_data();
    void sectionStyle();
    void paragraphs_data();
    void paragraphs();
    void rowPadding_data();
    void rowPadding();
    void dividersBetweenReleases();
    void nothingToListOpensNothing();
    void opensOnceAndRaises();
    void sizeLimits();
    void returnAndEscapeClose();
};

void tst_WhatsNewWindow::sectionStyle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QColor>("accent");
    // QColor compares 16 bits per channel, so the expected colour is built from the fractions and
    // not from rounded 8-bit values.
    QTest::newRow("new, light") << "New" << false << "New" << QColor::fromRgbF(0.72f, 0.52f, 0.04f);
    // The lower-case title must still give the heading New, so the match cannot depend on case.
    QTest::newRow("new, dark") << "new" << true << "New" << QColor(255, 214, 10);
    QTest::newRow("bug fixes") << "Bug Fixes" << false << "Fixes" << MoreUI::SystemColors::green();
    QTest::newRow("other") << "Extras" << false << "Extras" << MoreUI::SystemColors::secondaryLabel(false);
}

void tst_WhatsNewWindow::sectionStyle()
{
    QFETCH(QString, title);
    QFETCH(bool, dark);
    QFETCH(QString, heading);
    QFETCH(QColor, accent);
    QCOMPARE(SectionStyle::heading(title), heading);
    QCOMPARE(SectionStyle::accent(title, dark), accent);
}

void tst_WhatsNewWindow::paragraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::newRow("blank line") << "a\n\nb" << QStringList { "a", "b" };
    QTest::newRow("single line feed") << "a\nb" << QStringList { "a\nb" };
    // The split takes the first two line feeds as the separator and leaves the third at the head
    // of the next paragraph.
    QTest::newRow("three line feeds") << "a\n\n\nb" << QStringList { "a", "\nb" };
    QTest::newRow("empty") << "" << QStringList { "" };
}

void tst_WhatsNewWindow::paragraphs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paragraphs);
    QCOMPARE(ReleaseItemRow::paragraphs(text), paragraphs);
}

void tst_WhatsNewWindow::rowPadding_data()
{
    QTest::addColumn<bool>("hasDescription");
    QTest::addColumn<bool>("isLast");
    QTest::addColumn<int>("padding");
    // The last row of a list gets 0 whether or not it has a description; otherwise a description
    // raises the padding from 10 to 18.
    QTest::newRow("description") << true << false << 18;
    QTest::newRow("no description") << false << false << 10;
    QTest::newRow("last with description") << true << true << 0;
    QTest::newRow("last without") << false << true << 0;
}

void tst_WhatsNewWindow::rowPadding()
{
    QFETCH(bool, hasDescription);
    QFETCH(bool, isLast);
    QFETCH(int, padding);
    // The description passed is an empty string, so the 18 expected for it depends on its presence
    // and not on its text.
    ReleaseItemRow row(
        itemWith(hasDescription ? std::optional<QString>("") : std::nullopt, true),
        [] { return QColor(Qt::red); }, isLast);
    QCOMPARE(row.bottomPadding(), padding);
}

void tst_WhatsNewWindow::dividersBetweenReleases()
{
    // The expected 1 depends on how many releases the built-in notes hold; a single release has
    // nothing to be divided from.
    QCOMPARE(WhatsNewView(notes(), "1.5.1", [] {}).releaseDividerCount(), 1);
    QCOMPARE(WhatsNewView(notes().mid(0, 1), "1.5.1", [] {}).releaseDividerCount(), 0);
}

void tst_WhatsNewWindow::nothingToListOpensNothing()
{
    WhatsNewWindow::show({}, "1.5.1");
    QVERIFY(!WhatsNewWindow::slot().window());
}

void tst_WhatsNewWindow::opensOnceAndRaises()
{
    WhatsNewWindow::show(notes(), "1.5.1");
    QWidget *window = WhatsNewWindow::slot().window();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->objectName(), "WhatsNewWindow");
    // The second call passes a shorter list, yet the slot must still hold the same window.
    WhatsNewWindow::show(notes().mid(1), "1.5.1");
    QCOMPARE(WhatsNewWindow::slot().window(), window);
}

void tst_WhatsNewWindow::sizeLimits()
{
    WhatsNewWindow::show(notes(), "1.5.1");
    QWidget *window = WhatsNewWindow::slot().window();
    // Minimum and maximum width are both 500, so only the height can change, between 560 and 1000.
    // Asking for 800 by 2000 gives 500 by 1000, and 100 by 100 gives 500 by 560.
    QCOMPARE(window->minimumSize(), QSize(500, 560));
    QCOMPARE(window->maximumSize(), QSize(500, 1000));
    window->resize(800, 2000);
    QCOMPARE(window->size(), QSize(500, 1000));
    window->resize(100, 100);
    QCOMPARE(window->size(), QSize(500, 560));
}

void tst_WhatsNewWindow::returnAndEscapeClose()
{
    WhatsNewWindow::show(notes(), "1.5.1");
    QWidget *window = WhatsNewWindow::slot().window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!WhatsNewWindow::slot().window());

    WhatsNewWindow::show(notes(), "1.5.1");
    // The first window has left the slot, so the pointer must be fetched again before it is used.
    window = WhatsNewWindow::slot().window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!WhatsNewWindow::slot().window());
}

QTEST_MAIN(tst_WhatsNewWindow)
#include "tst_WhatsNewWindow.moc"
