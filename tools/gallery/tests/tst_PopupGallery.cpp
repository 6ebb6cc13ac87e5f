/*
 * Opens the gallery's menus, submenus and popovers on a real X server and checks that each menu
 * panel is dark exactly when it belongs to the right half of the gallery. The whole screen is
 * grabbed again until the panels agree, because an exposed window may not be painted yet.
 */
#include "tools/gallery/PopupGallery.h"

#include "MoreUI/ContextMenu/ContextMenuCustPanel.h"
#include "MoreUI/Painting/AnimationSwitch.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QDir>
#include <QScreen>
#include <QTest>

using namespace MoreUI;

class tst_PopupGallery : public QObject
{
    Q_OBJECT
private slots:
    void showsMenusAndPopoversInBothSchemesOnARealServer();
};

void tst_PopupGallery::showsMenusAndPopoversInBothSchemesOnARealServer()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    PopupGallery gallery;
    setAnimationsDisabled(&gallery);
    gallery.move(60, 60);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    gallery.openDemonstrations();
    const QList<ContextMenuCustPanel *> panels = gallery.findChildren<ContextMenuCustPanel *>();
    const QList<PopoverWindow *> popovers = gallery.findChildren<PopoverWindow *>();
    QCOMPARE(panels.size(), 4); // a menu and its submenu in each scheme
    QCOMPARE(popovers.size(), 2);
    for (QWidget *popup : panels)
        QVERIFY(QTest::qWaitForWindowExposed(popup));
    for (QWidget *popup : popovers)
        QVERIFY(QTest::qWaitForWindowExposed(popup));
    // Each menu draws in the scheme of the half it opened from.
    QImage screen;
    const QString dir = qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::currentPath());
    const auto save = [&] {
        QVERIFY(screen.copy(gallery.frameGeometry().adjusted(-60, 0, 20, 60))
                    .save(QDir(dir).filePath(QStringLiteral("popup-gallery.png"))));
    };
    // Never dismissed, so the last grab is written whether the check passes or fails. It must stay
    // below the image and the path, which it uses while the function unwinds.
    auto saveOnExit = qScopeGuard(save);
    QTRY_VERIFY((QCoreApplication::processEvents(), screen = gallery.screen()->grabWindow(0).toImage(),
                    !screen.isNull())
        && [&] {
               for (ContextMenuCustPanel *panel : panels) {
                   const QPoint inside = panel->contentGeometry().topLeft()
                       + QPoint(3, panel->contentGeometry().height() / 2);
                   // The half is told by the left edge of the panel's parent, not by where the
                   // panel itself lies.
                   const bool darkHalf = panel->parentWidget()->mapToGlobal(QPoint(0, 0)).x()
                       >= gallery.mapToGlobal(QPoint(gallery.width() / 2, 0)).x();
                   // A grey of 40 in the dark half compares true with true and goes on; a grey of
                   // 200 there differs and leads to another grab.
                   if ((qGray(screen.pixel(inside)) < 128) != darkHalf)
                       return false;
               }
               return true;
           }());
}

QTEST_MAIN(tst_PopupGallery)
#include "tst_PopupGallery.moc"
