/*
 * Checks by pixels that a menu item marked destructive is drawn red, and loses the red when it is
 * disabled or highlighted. The menu is grabbed into an image for each count, and redInk counts the
 * red pixels in one item's rectangle. Items have to be marked and the menu shown before anything
 * is counted.
 */
#include "MoreUI/Styles/DestructiveMenuStyle.h"

#include <QMenu>
#include <QTest>

using namespace MoreUI;

namespace {

// Pixels of the item's rectangle in red or near it.
int redInk(QMenu &menu, QAction *action)
{
    const QImage shot = menu.grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    // Action rectangles are in logical pixels and the image in device pixels: at ratio 2 an item
    // at (4, 20) is looked for at (8, 40). Cutting to the image keeps every pixelColor call in
    // range.
    const QRect item = QRectF(QRectF(menu.actionGeometry(action)).topLeft() * ratio,
        QSizeF(menu.actionGeometry(action).size()) * ratio)
                           .toAlignedRect()
                           .intersected(shot.rect());
    int count = 0;
    for (int y = item.top(); y <= item.bottom(); ++y) {
        for (int x = item.left(); x <= item.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The condition adds 1 or 0: (200, 40, 40) counts, while (160, 100, 60) does not,
            // since its red is not 80 above its green.
            count += c.red() > 150 && c.red() > c.green() + 80 && c.red() > c.blue() + 80;
        }
    }
    return count;
}

} // namespace

// A destructive item is red only while it is enabled and not highlighted.
class tst_DestructiveMenuStyle : public QObject
{
    Q_OBJECT
private slots:
    void onlyTheEnabledDestructiveItemIsRed();
};

void tst_DestructiveMenuStyle::onlyTheEnabledDestructiveItemIsRed()
{
    QMenu menu;
    QAction *plain = menu.addAction(QStringLiteral("Rename"));
    QAction *remove = menu.addAction(QStringLiteral("Delete"));
    QAction *disabled = menu.addAction(QStringLiteral("Delete all"));
    disabled->setEnabled(false);
    DestructiveMenuStyle::markDestructive(menu, *remove);
    DestructiveMenuStyle::markDestructive(menu, *disabled);
    QStyle *style = menu.style();
    DestructiveMenuStyle::markDestructive(menu, *remove);
    QCOMPARE(menu.style(), style); // installed once
    QVERIFY(DestructiveMenuStyle::isDestructive(*remove));
    QVERIFY(!DestructiveMenuStyle::isDestructive(*plain));
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QVERIFY(redInk(menu, remove) > 10);
    QCOMPARE(redInk(menu, plain), 0);
    QCOMPARE(redInk(menu, disabled), 0);
    // Highlighted, it reads as every other highlighted item.
    menu.setActiveAction(remove);
    QCOMPARE(redInk(menu, remove), 0);
    menu.setActiveAction(plain);
    QVERIFY(redInk(menu, remove) > 10);
}

QTEST_MAIN(tst_DestructiveMenuStyle)
#include "tst_DestructiveMenuStyle.moc"
