#include "Tavelune/Shell/ProgramLook.h"

#include "MoreUI/Painting/Fonts.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using namespace Tavelune;

// Every window of the program reads as the panel does: one face, and disabled
// items dimmer than enabled ones, not bolder.
class tst_ProgramLook : public QObject
{
    Q_OBJECT
private slots:
    void windowsUseTheTextFaceAtThePlatformSize();
    void disabledItemsAreDimmedNotEtched();
    void menusUnderlineNoLetters();
};

void tst_ProgramLook::windowsUseTheTextFaceAtThePlatformSize()
{
    const qreal platformSize = QApplication::font().pointSizeF();
    applyProgramLook();
    applyProgramLook();
    QCOMPARE(QApplication::font().family(), MoreUI::Fonts::textFamily());
    QCOMPARE(QApplication::font().pointSizeF(), platformSize);
    QMessageBox box(QMessageBox::Information, QStringLiteral("About"), QStringLiteral("Text"));
    QMenu menu;
    for (const QWidget *window : std::initializer_list<const QWidget *> { &box, &menu })
        QCOMPARE(window->font().family(), MoreUI::Fonts::textFamily());
    QVERIFY(qobject_cast<ProgramStyle *>(QApplication::style()));
}

void tst_ProgramLook::disabledItemsAreDimmedNotEtched()
{
    applyProgramLook();
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_EtchDisabledText), 0);
    QMenu menu;
    menu.addAction(QStringLiteral("Start"));
    menu.addAction(QStringLiteral("Stop"))->setEnabled(false);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QImage shot = menu.grab().toImage();
    QVERIFY(shot.save(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/menu-disabled-item.png")));

    // Ink of each item: pixels that differ from the menu's background.
    const QColor background = shot.pixelColor(shot.width() - 3, shot.height() / 2);
    const auto ink = [&](const QRect &item, int &darkest, int &lightest) {
        darkest = 255;
        lightest = 0;
        int count = 0;
        for (int y = item.top(); y <= item.bottom(); ++y) {
            for (int x = item.left(); x <= item.right(); ++x) {
                const int grey = qGray(shot.pixel(x, y));
                if (std::abs(grey - qGray(background.rgb())) < 8)
                    continue;
                ++count;
                darkest = std::min(darkest, grey);
                lightest = std::max(lightest, grey);
            }
        }
        return count;
    };
    int enabledDark = 0, enabledLight = 0, disabledDark = 0, disabledLight = 0;
    const int enabledInk = ink(menu.actionGeometry(menu.actions().at(0)), enabledDark, enabledLight);
    const int disabledInk = ink(menu.actionGeometry(menu.actions().at(1)), disabledDark, disabledLight);
    QVERIFY(enabledInk > 20 && disabledInk > 20);
    // No etched copy: the disabled text has no more ink than the enabled one
    // and none brighter than the menu's background.
    QVERIFY2(disabledInk <= enabledInk + enabledInk / 4, qPrintable(QStringLiteral("%1 %2").arg(disabledInk).arg(enabledInk)));
    QVERIFY(disabledLight <= qGray(background.rgb()));
    // Dimmer than the enabled text.
    QVERIFY(std::abs(disabledDark - qGray(background.rgb())) < std::abs(enabledDark - qGray(background.rgb())));
}

// A text field's standard menu marks its items' keys as Qt writes them
// ("&Undo"); drawn, they look like the program's own items, with no underline,
// and the key still chooses the item.
void tst_ProgramLook::menusUnderlineNoLetters()
{
    applyProgramLook();
    const auto shot = [](const QString &title) {
        QMenu menu;
        menu.addAction(title);
        menu.show();
        return QTest::qWaitForWindowExposed(&menu) ? menu.grab().toImage() : QImage();
    };
    const QImage marked = shot(QStringLiteral("&Undo"));
    QVERIFY(!marked.isNull());
    QCOMPARE(marked, shot(QStringLiteral("Undo")));

    QMenu menu;
    QAction *undo = menu.addAction(QStringLiteral("&Undo"));
    menu.addAction(QStringLiteral("&Redo"));
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QSignalSpy chosen(undo, &QAction::triggered);
    QTest::keyClick(&menu, Qt::Key_U);
    QCOMPARE(chosen.count(), 1);
}

QTEST_MAIN(tst_ProgramLook)
#include "tst_ProgramLook.moc"
