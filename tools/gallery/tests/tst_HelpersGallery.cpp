/*
 * Puts the helpers gallery into its demonstration states, checks that the help bubbles are visible
 * and the top corners light and dark, and saves the picture. The widget draws itself through
 * grab(), so no screen contents are needed.
 */
#include "tools/gallery/HelpersGallery.h"

#include "MoreUI/Helpers/HelpBubble.h"
#include "MoreUI/Helpers/Sidebar.h"
#include "MoreUI/Painting/AnimationSwitch.h"

#include <QDir>
#include <QTest>

using namespace MoreUI;

class tst_HelpersGallery : public QObject
{
    Q_OBJECT
private slots:
    void showsBothSchemesWithTheirStates();
};

void tst_HelpersGallery::showsBothSchemesWithTheirStates()
{
    HelpersGallery gallery;
    setAnimationsDisabled(&gallery);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    gallery.showStates();
    const QList<HelpBubble *> bubbles = gallery.findChildren<HelpBubble *>();
    QCOMPARE(bubbles.size(), 4); // two per scheme
    for (const HelpBubble *bubble : bubbles)
        QVERIFY(bubble->isVisible());
    const QImage image = gallery.grab().toImage();
    QVERIFY(qGray(image.pixel(4, 4)) > 200);
    // The width is that of the image, in device pixels, so the right corner is also found on a
    // scaled display.
    QVERIFY(qGray(image.pixel(image.width() - 4, 4)) < 60);
    const QString dir = qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::currentPath());
    QVERIFY(image.save(QDir(dir).filePath(QStringLiteral("helpers-gallery.png"))));
}

QTEST_MAIN(tst_HelpersGallery)
#include "tst_HelpersGallery.moc"
