/*
 * Checks the media preview at three levels: the functions that compute display sizes, the button
 * that opens and closes a preview, and the popover content as it goes from loading to a picture or
 * a failure. The full run uses a stub server that holds its reply, so the loading state lasts
 * until the test releases it. Focus and accessible names are read through the focused widget, as a
 * screen reader would meet them. Changes that may need the event loop are polled, while those
 * expected at once are checked directly.
 */
#include "Tavelune/WhatsNew/MediaPopover.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Popover/PopoverWindow.h"
#include "TestSupport/HttpStub.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Tavelune;

class tst_MediaPopover : public QObject
{
    Q_OBJECT
private slots:
    void imageSize_data();
    void imageSize();
    void videoSize_data();
    void videoSize();
    void refusedAddressShowsTheFailure();
    void buttonOpensAndCloses();
    void buttonNamesItsItem_data();
    void buttonNamesItsItem();
    void previewTakesTheFocusAndGivesItBack_data();
    void previewTakesTheFocusAndGivesItBack();
};

void tst_MediaPopover::imageSize_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QSizeF>("shown");
    // Pictures shrink to fit 700 by 400 with their shape kept: here the height decides, 400 / 800
    // = 0.5, so 1200 becomes 600.
    QTest::newRow("1200x800") << QSizeF(1200, 800) << QSizeF(600, 400);
    // Here the width decides: 700 / 2000 = 0.35, and 500 times 0.35 is 175.
    QTest::newRow("2000x500") << QSizeF(2000, 500) << QSizeF(700, 175);
    QTest::newRow("300x200 is never enlarged") << QSizeF(300, 200) << QSizeF(300, 200);
    // The width is what a ratio taken with the height counted as 1 gives: 10 / 1 = 10, times 0.5
    // is 5.
    QTest::newRow("height under 1") << QSizeF(10, 0.5) << QSizeF(5, 0.5);
}

void tst_MediaPopover::imageSize()
{
    QFETCH(QSizeF, picture);
    QFETCH(QSizeF, shown);
    QCOMPARE(mediaImageDisplaySize(picture), shown);
}

void tst_MediaPopover::videoSize_data()
{
    QTest::addColumn<QSizeF>("natural");
    QTest::addColumn<QSizeF>("shown");
    // At a height of 400 the shape would need about 711, which is cut to 700 while the height
    // stays 400.
    QTest::newRow("1920x1080") << QSizeF(1920, 1080) << QSizeF(700, 400);
    // 400 times 1080 / 1920 is 225, so a tall video keeps the full height.
    QTest::newRow("1080x1920") << QSizeF(1080, 1920) << QSizeF(225, 400);
    // A default QSizeF is invalid, with both sides -1; the full 700 by 400 is then used.
    QTest::newRow("unknown size") << QSizeF() << QSizeF(700, 400);
}

void tst_MediaPopover::videoSize()
{
    QFETCH(QSizeF, natural);
    QFETCH(QSizeF, shown);
    QCOMPARE(mediaVideoDisplaySize(natural), shown);
}

void tst_MediaPopover::refusedAddressShowsTheFailure()
{
    MediaPopoverContent content({ QUrl("https://evil.example/a.png"), ReleaseMedia::Kind::image },
        QUrl("https://m.example/whatsnew/"));
    // Read straight after construction with no event loop in between, so a refused address must
    // fail within the constructor.
    QCOMPARE(content.state(), MediaPopoverContent::State::failed);
    QCOMPARE(content.failureReason(), "refused");
}

void tst_MediaPopover::buttonOpensAndCloses()
{
    QWidget window;
    // The window owns the button and deletes it at the end of the test.
    auto *button = new MediaButton(
        { QUrl("https://m.example/x.png"), ReleaseMedia::Kind::image }, "Focus ring",
        [] { return QColor(Qt::red); }, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->click();
    QVERIFY(button->isPresented());
    button->click();
    // Opening is expected at once, but closing may finish later, so it is polled.
    QTRY_VERIFY(!button->isPresented());
}

void tst_MediaPopover::buttonNamesItsItem_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<ReleaseMedia::Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("video") << "en" << ReleaseMedia::Kind::video << "Play video: Focus ring";
    QTest::newRow("picture") << "en" << ReleaseMedia::Kind::image << "Show picture: Focus ring";
    QTest::newRow("video, Russian") << "ru" << ReleaseMedia::Kind::video << "Воспроизвести видео: Focus ring";
    QTest::newRow("picture, Ukrainian")
        << "uk" << ReleaseMedia::Kind::image << "Показати картинку: Focus ring";
}

// Several items have a button; each says whose media it shows, and its
// description adds what it does rather than the name again.
void tst_MediaPopover::buttonNamesItsItem()
{
    QFETCH(QString, language);
    QFETCH(ReleaseMedia::Kind, kind);
    MoreUI::setForceCurrentLocale(language);
    MediaButton button(
        { QUrl("https://m.example/x.png"), kind }, "Focus ring", [] { return QColor(Qt::red); });
    // The forced language is released before the name is read, so the button must keep the text it
    // made in its constructor. Releasing it here also keeps it from leaking into later tests.
    MoreUI::setForceCurrentLocale(std::nullopt);
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&button);
    // QTEST compares with the "name" column of the current data row.
    QTEST(read->text(QAccessible::Name), "name");
    QVERIFY(!read->text(QAccessible::Description).isEmpty());
    QVERIFY(read->text(QAccessible::Description) != button.toolTip());
}

void tst_MediaPopover::previewTakesTheFocusAndGivesItBack_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("picture") << 200 << MoreUI::localized(QStringLiteral("whatsnew_media_image_a11y"))
                             << QAccessible::Graphic;
    // The failure is read as one name: the title, a space, then the body.
    QTest::newRow("failure") << 404
                             << MoreUI::localized(QStringLiteral("whatsnew_media_offline_title")) + u' '
            + MoreUI::localized(QStringLiteral("whatsnew_media_offline_body"))
                             << QAccessible::StaticText;
}

// Opened by keys, the preview has the focus: the loading line, then the
// picture or the failure, each read by its name. Escape closes it and gives
// the focus back to the button that opened it.
void tst_MediaPopover::previewTakesTheFocusAndGivesItBack()
{
    QFETCH(int, status);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray picture;
    QBuffer buffer(&picture);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(image.save(&buffer, "PNG"));
    TestSupport::HttpStub server;
    // Both rows send the same good PNG, so in the 404 row only the status can cause the failure.
    server.route(QStringLiteral("/media/shot.png"), { status, picture, "image/png" });
    // Without holding, the reply could arrive before the loading line was ever seen in focus.
    server.setHolding(true);

    QWidget window;
    auto *opener = new QPushButton(QStringLiteral("Show picture"), &window);
    opener->setFocusPolicy(Qt::TabFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    opener->setFocus(Qt::TabFocusReason);
    const QUrl base = server.baseUrl().resolved(QUrl(QStringLiteral("/media/")));
    auto *content = new MediaPopoverContent(
        { base.resolved(QUrl(QStringLiteral("shot.png"))), ReleaseMedia::Kind::image }, base);
    // Becomes null when the popover is destroyed, which the end of the test relies on.
    QPointer popover = new MoreUI::PopoverWindow(content, opener);
    popover->popUp(Qt::RightEdge);
    // Looks up the focused widget anew at each poll, because focus moves from the loading line to
    // what replaces it.
    const auto focusedName = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name) : QString();
    };
    QTRY_COMPARE(focusedName(), MoreUI::localized(QStringLiteral("whatsnew_media_loading")));

    // The request must have reached the server first, or there would be nothing to release.
    QTRY_COMPARE(server.heldCount(), 1);
    server.releaseHeld();
    QTRY_VERIFY(content->state() != MediaPopoverContent::State::loading);
    QTRY_COMPARE(focusedName(), name);
    QWidget *shown = QApplication::focusWidget();
    // Makes sure the name was read from inside the popover, not from some other widget with the
    // focus.
    QVERIFY(popover->isAncestorOf(shown));
    QCOMPARE(QAccessible::queryAccessibleInterface(shown)->role(), role);
    QTest::keyClick(shown, Qt::Key_Escape);
    // Escape must destroy the popover, not merely hide it.
    QTRY_VERIFY(!popover);
    QTRY_VERIFY(opener->hasFocus());
}

QTEST_MAIN(tst_MediaPopover)
#include "tst_MediaPopover.moc"
