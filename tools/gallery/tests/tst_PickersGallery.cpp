/*
 * Opens the two colour popovers on a real X server and saves two pictures, both cut from a grab of
 * the whole screen with a margin round the gallery. The first waits until the palettes are
 * painted. Then one picker changes to its circle face and the step views move on, so the first
 * picture has to be saved before that.
 */
#include "tools/gallery/PickersGallery.h"

#include "MoreUI/ColorPicker/CirclePickerView.h"
#include "MoreUI/ColorPicker/KavColorPicker.h"
#include "MoreUI/ColorPicker/PallettePicker.h"
#include "MoreUI/Painting/AnimationSwitch.h"
#include "MoreUI/Popover/PopoverButt.h"
#include "MoreUI/Popover/PopoverWindow.h"
#include "MoreUI/Prelude/PreludeTabViewController.h"

#include <QDir>
#include <QScreen>
#include <QTest>

using namespace MoreUI;

class tst_PickersGallery : public QObject
{
    Q_OBJECT
private slots:
    void showsPickersAndOpenPalettesInBothSchemesOnARealServer();
};

void tst_PickersGallery::showsPickersAndOpenPalettesInBothSchemesOnARealServer()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    PickersGallery gallery;
    setAnimationsDisabled(&gallery);
    gallery.move(40, 40);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    gallery.openDemonstrations();
    const QList<PopoverWindow *> popovers = gallery.findChildren<PopoverWindow *>();
    QCOMPARE(popovers.size(), 2);
    for (QWidget *popover : popovers)
        QVERIFY(QTest::qWaitForWindowExposed(popover));
    const QList<PallettePicker *> palettes = gallery.findChildren<PallettePicker *>();
    QCOMPARE(palettes.size(), 4); // the palette and its greys in each popover
    QImage screen;
    const QString dir = qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::currentPath());
    const auto save = [&] {
        QVERIFY(screen.copy(gallery.frameGeometry().adjusted(-40, -40, 40, 60))
                    .save(QDir(dir).filePath(QStringLiteral("pickers-gallery.png"))));
    };
    // A failed check returns from the function early, and this guard then still writes the last
    // grab.
    auto saveOnExit = qScopeGuard(save);
    // The standard palette's first cell shows on the screen in both popovers.
    QTRY_VERIFY((QCoreApplication::processEvents(), screen = gallery.screen()->grabWindow(0).toImage(),
                    !screen.isNull())
        && std::all_of(palettes.begin(), palettes.end(), [&](PallettePicker *palette) {
               const QPoint cell = palette->mapToGlobal(QPoint(4, 4));
               // A palette with a single entry passes without a look at its colour.
               return palette->config().palette.size() == 1
                   || screen.pixelColor(cell) == QColor(0xFF, 0xFF, 0xCD);
           }));

    // The dark popover on its ring face, and both step views on their waiting page.
    saveOnExit.dismiss();
    // Saved by hand, since a guard left active would run at the end, when the variable holds the
    // second grab, and write that over this picture.
    save();
    // Takes the last picker found, so it depends on the order in which the gallery creates its
    // children.
    KavColorPicker *dark = gallery.findChildren<KavColorPicker *>().back();
    dark->setPickerType(PickerType::circle);
    for (PreludeTabViewController *prelude : gallery.findChildren<PreludeTabViewController *>())
        prelude->next();
    QTRY_VERIFY(!dark->button()->popover()->findChildren<CirclePickerView *>().isEmpty());
    // The circle view existing does not mean it is painted; the wait runs the event loop before
    // the grab.
    QTest::qWait(100);
    screen = gallery.screen()->grabWindow(0).toImage();
    QVERIFY(screen.copy(gallery.frameGeometry().adjusted(-40, -40, 40, 60))
                .save(QDir(dir).filePath(QStringLiteral("pickers-gallery-ring.png"))));
}

QTEST_MAIN(tst_PickersGallery)
#include "tst_PickersGallery.moc"
