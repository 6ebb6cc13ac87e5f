#include "Tavelune/WhatsNew/MediaPopover.h"

#include "MoreUI/Popover/PopoverWindow.h"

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
        { QUrl("https://m.example/x.png"), ReleaseMedia::Kind::image }, [] { return QColor(Qt::red); },
        &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->click();
    QVERIFY(button->isPresented());
    button->click();
    QTRY_VERIFY(!button->isPresented());
}

QTEST_MAIN(tst_MediaPopover)
#include "tst_MediaPopover.moc"
