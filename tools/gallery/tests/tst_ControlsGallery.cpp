/*
 * Shows the controls gallery on a real X server and checks that a grab of its window is light near
 * the top left corner and dark near the top right, then saves that grab as a PNG.
 */
#include "tools/gallery/ControlsGallery.h"

#include "MoreUI/Painting/AnimationSwitch.h"

#include <QDir>
#include <QScreen>
#include <QTest>

using namespace MoreUI;

class tst_ControlsGallery : public QObject
{
    Q_OBJECT
private slots:
    void rendersBothSchemesOnARealServer();
};

void tst_ControlsGallery::rendersBothSchemesOnARealServer()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ControlsGallery gallery;
    setAnimationsDisabled(&gallery);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    QImage image;
    // Each retry takes a new grab, and the null test comes before any pixel is read.
    QTRY_VERIFY((image = gallery.screen()->grabWindow(gallery.winId()).toImage(), !image.isNull())
        && qGray(image.pixel(4, 4)) > 200 && qGray(image.pixel(image.width() - 4, 4)) < 60);
    const QString dir = qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::currentPath());
    QVERIFY(image.save(QDir(dir).filePath(QStringLiteral("controls-gallery.png"))));
}

QTEST_MAIN(tst_ControlsGallery)
#include "tst_ControlsGallery.moc"
