#include "Tavelune/WhatsNew/MediaPopover.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QAccessible>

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
};

void tst_MediaPopover::imageSize_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QSizeF>("shown");
    QTest::newRow("1200x800") << QSizeF(1200, 800) << QSizeF(600, 400);
    QTest::newRow("2000x500") << QSizeF(2000, 500) << QSizeF(700, 175);
    QTest::newRow("300x200 is never enlarged") << QSizeF(300, 200) << QSizeF(300, 200);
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
    QTest::newRow("1920x1080") << QSizeF(1920, 1080) << QSizeF(700, 400);
    QTest::newRow("1080x1920") << QSizeF(1080, 1920) << QSizeF(225, 400);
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
    QCOMPARE(content.state(), MediaPopoverContent::State::failed);
    QCOMPARE(content.failureReason(), "refused");
}

void tst_MediaPopover::buttonOpensAndCloses()
{
    QWidget window;
    auto *button = new MediaButton(
        { QUrl("https://m.example/x.png"), ReleaseMedia::Kind::image }, "Focus ring",
        [] { return QColor(Qt::red); }, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->click();
    QVERIFY(button->isPresented());
    button->click();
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
    MoreUI::setForceCurrentLocale(std::nullopt);
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&button);
    QTEST(read->text(QAccessible::Name), "name");
    QVERIFY(!read->text(QAccessible::Description).isEmpty());
    QVERIFY(read->text(QAccessible::Description) != button.toolTip());
}

QTEST_MAIN(tst_MediaPopover)
#include "tst_MediaPopover.moc"
