#include "tools/gallery/StyleGallery.h"

#include "MoreUI/Painting/AnimationSwitch.h"

#include <QDir>
#include <QScreen>
#include <QTest>

using namespace MoreUI;

class tst_StyleGallery : public QObject
{
    Q_OBJECT
private slots:
    void rendersBothSchemesOnARealServer();
};

void tst_StyleGallery::rendersBothSchemesOnARealServer()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    StyleGallery gallery;
    setAnimationsDisabled(&gallery); // every look at its end at once
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    // The light half is light and the dark half dark, near their top corners,
    // once the server shows the painted window. The server's own leave events
    // end the demonstrated hovers, so they are set again before each look.
    QImage image;
    QTRY_VERIFY((gallery.showStates(), QCoreApplication::processEvents(),
                    image = gallery.screen()->grabWindow(gallery.winId()).toImage(), !image.isNull())
        && qGray(image.pixel(4, 4)) > 200 && qGray(image.pixel(image.width() - 4, 4)) < 60);
    const QString dir = qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::currentPath());
    QVERIFY(image.save(QDir(dir).filePath(QStringLiteral("style-gallery.png"))));
    QCOMPARE(image.size(), gallery.size() * gallery.devicePixelRatio());
}

QTEST_MAIN(tst_StyleGallery)
#include "tst_StyleGallery.moc"
