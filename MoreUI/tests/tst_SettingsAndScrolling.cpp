/*
 * Checks two helpers: one that opens the settings through a menu action or a delegate's slot, and
 * one that reads and moves a scroll area's offset. The delegates are plain QObjects that record
 * which slot was called, so the tests can tell which route was taken. Scrolling runs on a manual
 * clock, and each animated move is checked half way and sometimes at its end.
 */
#include "MoreUI/Helpers/ScrollOffset.h"
#include "MoreUI/Helpers/SettingsOpener.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace MoreUI;

namespace {

class PreferencesOnly final : public QObject
{
    Q_OBJECT
public:
    int shown = 0;
public slots:
    void showPreferencesWindow() { ++shown; }
};

class BothSelectors final : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
public slots:
    void showSettingsWindow() { calls << QStringLiteral("settings"); }
    void showPreferencesWindow() { calls << QStringLiteral("preferences"); }
};

} // namespace

class tst_SettingsAndScrolling : public QObject
{
    Q_OBJECT
private slots:
    void settingsComeFromTheMenuFirst();
    void settingsFallBackToTheDelegate();
    void scrollOffsets();
};

void tst_SettingsAndScrolling::settingsComeFromTheMenuFirst()
{
    QWidget window;
    auto *bar = new QMenuBar(&window);
    QMenu *app = bar->addMenu(QStringLiteral("App"));
    app->addAction(QStringLiteral("About"));
    QAction *settings = app->addAction(QStringLiteral("Settings…"));
    // The role marks the item as the settings one; the "About" item beside it has none set.
    settings->setMenuRole(QAction::PreferencesRole);
    QSignalSpy triggered(settings, &QAction::triggered);
    BothSelectors delegate;
    openSettings(&delegate);
    QCOMPARE(triggered.size(), 1);
    QVERIFY(delegate.calls.isEmpty());
    settings->setEnabled(false); // a disabled item is passed over
    openSettings(&delegate);
    QCOMPARE(triggered.size(), 1);
    // With both slots present only the settings one is called, so the preferences slot is a
    // fallback and not a second call.
    QCOMPARE(delegate.calls, QStringList { QStringLiteral("settings") });
}

void tst_SettingsAndScrolling::settingsFallBackToTheDelegate()
{
    QWidget window;
    new QMenuBar(&window); // a menu without a settings item
    PreferencesOnly older;
    openSettings(&older);
    QCOMPARE(older.shown, 1);
    QObject neither;
    openSettings(&neither); // nothing to call, and no complaint
    openSettings();
}

void tst_SettingsAndScrolling::scrollOffsets()
{
    ManualAnimationClock clock;
    QScrollArea area;
    // Without scroll bars and frame the viewport is the full 300 x 200, which the sizes below
    // count on.
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setFixedSize(1000, 1000);
    area.setWidget(content);
    area.resize(300, 200);
    area.show();

    setContentOffset(&area, QPoint(0, 50));
    QCOMPARE(contentOffset(&area), QPoint(0, 50));
    // The viewport's size plus the offset: 300 + 0 wide and 200 + 50 high.
    QCOMPARE(contentSizeFixed(&area), QSize(300, 250));

    setContentOffset(&area, QPoint(0, 170), true, clock);
    QCOMPARE(contentOffset(&area), QPoint(0, 50)); // starts where it stands
    clock.advance(0.15);
    QTRY_COMPARE(contentOffset(&area), QPoint(0, 110)); // half way on the symmetric curve
    clock.advance(0.15);
    QTRY_COMPARE(contentOffset(&area), QPoint(0, 170));
    // A direct offset stops a scroll under way; a later animated one starts from it.
    setContentOffset(&area, QPoint(0, 400), true, clock);
    setContentOffset(&area, QPoint(10, 20));
    QCOMPARE(contentOffset(&area), QPoint(10, 20));
    setContentOffset(&area, QPoint(10, 80), true, clock);
    clock.advance(0.15);
    // Half way from 20 to 80 is 50. Had the stopped scroll towards 400 still been running, the
    // offset would not match.
    QTRY_COMPARE(contentOffset(&area), QPoint(10, 50));
}

QTEST_MAIN(tst_SettingsAndScrolling)
#include "tst_SettingsAndScrolling.moc"
