#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Painting/ColorScheme.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Tavelune;

class tst_ThemeManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void darkPalette();
    void startPublishesOnceAndFollowsNothing();
};

void tst_ThemeManager::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_ThemeManager::darkPalette()
{
    const FocusPalette &dark = FocusPalette::dark();
    QCOMPARE(dark.name, QStringLiteral("dark"));
    QCOMPARE(dark.focus.green(), 252);
    QCOMPARE(dark.breakTime.greenF(), 1.0f); // FF is 1, as the UI kit's hex colours have it
    QCOMPARE(dark.elevation.redF(), 1.0f); // white is exactly 1
    QCOMPARE(dark.closeDot, QColor(255, 95, 87));
    QVERIFY(dark.onAccent != dark.background);
    QCOMPARE(dark.pomodoroLaps.size(), size_t(4));
    QCOMPARE(dark.pomodoroLaps[3].rgb(), QColor(0x95, 0x80, 0xFF).rgb());
    FocusPalette changed = dark;
    changed.pomodoroLaps[2] = Qt::red;
    QVERIFY(changed != dark);
}

void tst_ThemeManager::startPublishesOnceAndFollowsNothing()
{
    ConfigFile::setField(&ConfigFile::appTheme, AppTheme::light);
    ThemeManager &theme = ThemeManager::shared();
    QSignalSpy changes(&theme, &ThemeManager::objectWillChange);
    theme.start();
    QVERIFY(theme.isStarted());
    QCOMPARE(changes.count(), 2); // palette and scheme, though both are unchanged
    QCOMPARE(QApplication::palette().color(QPalette::Window), FocusPalette::dark().background);
    // Disabled texts (the tray menu's Stop while idle) are dimmer than enabled ones.
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
        const QColor enabled = QApplication::palette().color(QPalette::Active, role);
        const QColor disabled = QApplication::palette().color(QPalette::Disabled, role);
        QCOMPARE(enabled, FocusPalette::dark().textPrimary);
        QVERIFY(disabled.alphaF() < 0.5f);
    }

    theme.start();
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QCOMPARE(changes.count(), 2);

    // The desktop's palette changes and the settings' theme changes publish nothing.
    QApplication::setPalette(QPalette(Qt::white));
    ConfigFile::setField(&ConfigFile::appTheme, AppTheme::blackWhite);
    QTest::qWait(50);
    QCOMPARE(changes.count(), 2);
    QVERIFY(theme.theme() == AppTheme::dark);
    QVERIFY(theme.scheme() == ColorScheme::dark);
    // Every window keeps drawing dark on the light desktop, not only the panel.
    QWidget window;
    QCOMPARE(MoreUI::colorScheme(&window), MoreUI::ColorScheme::dark);

    theme.refreshPalette(QStringLiteral("user"));
    QCOMPARE(changes.count(), 4);
}

QTEST_MAIN(tst_ThemeManager)
#include "tst_ThemeManager.moc"
