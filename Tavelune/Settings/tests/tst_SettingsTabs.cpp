/*
 * Drives the settings views on their own, without the settings window, and checks both directions:
 * a control's click or value reaches the stored ConfigFile, and a change to the stored record
 * shows on the control. Writes are checked straight after the click, while what a view shows after
 * a change from elsewhere is polled. init() puts a default record back before each test, which
 * then sets the fields it depends on. Pinning also lives in a shared controller and launch at
 * login in a file on disk, which that reset does not cover, so those tests prepare them
 * themselves.
 */
#include "Platform/UserDefaults.h"
#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/Onboarding/PreludeSettingsView.h"
#include "Tavelune/Settings/ChooseItem.h"
#include "Tavelune/Settings/MinimalistDropdownWithDivider.h"
#include "Tavelune/Settings/SettingsBehaviourView.h"
#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsGeneralView.h"
#include "Tavelune/Settings/SettingsHelpButton.h"
#include "Tavelune/Settings/SettingsSoundView.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Localized.h"

#include <QAccessible>
#include <QMenu>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;

class tst_SettingsTabs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each data row as well, so fields written by one row do not reach the next.
    void init() { ConfigFile::setStored(ConfigFile()); }
    void behaviourSwitchesWriteTheirField();
    void keepOnTopFollowsTheController();
    void generalSwitchesWriteTheirSetting();
    void locationTilesAndCountdownRows_data();
    void locationTilesAndCountdownRows();
    void hiddenCountdownKeepsItsValue();
    void locationTilesAreRadioButtons();
    void soundSwitchesAndTheBreakRow();
    void endSoundChoiceAndVolume();
};

namespace {

// Flips the switch and checks the field it writes, then flips it back.
void checkRecordSwitch(SettingsSwitch &toggle, bool ConfigFile::*field, const char *name)
{
    // The field is a pointer to member, so one helper serves any bool of the record. If it starts
    // true, the switch must be on, the click must store false, and setField() then puts true back,
    // which the switch has to follow. The record ends as it began, so calls can follow one
    // another.
    const bool before = ConfigFile::stored().*field;
    QVERIFY2(toggle.isChecked() == before, name);
    toggle.click();
    QVERIFY2(ConfigFile::stored().*field == !before, name);
    QVERIFY2(toggle.isChecked() == !before, name);
    // A change made elsewhere shows at once.
    ConfigFile::setField(field, before);
    QTRY_VERIFY2(toggle.isChecked() == before, name);
}

} // namespace

void tst_SettingsTabs::behaviourSwitchesWriteTheirField()
{
    SettingsBehaviourView view;
    // In the order of the view's switches but without the first, keep on top, which has its own
    // test. So fields[0], wndHideOnPlayPress, belongs to toggle(1), and fields[6],
    // restoreTimerAfterQuit, to toggle(7).
    const std::array<bool ConfigFile::*, 7> fields { &ConfigFile::wndHideOnPlayPress,
        &ConfigFile::hidePanelOnTimerStart, &ConfigFile::hideHeaderPlayerControls,
        &ConfigFile::autoStopWhenTimesUp, &ConfigFile::proPreventSleep, &ConfigFile::autoSwitchFocusBreak,
        &ConfigFile::restoreTimerAfterQuit };
    for (size_t i = 0; i < fields.size(); ++i) {
        SettingsSwitch &toggle = view.toggle(int(i) + 1);
        // click() does nothing on a disabled button, which would otherwise look like a field that
        // is not written.
        QVERIFY(toggle.isEnabled());
        checkRecordSwitch(toggle, fields[i], qPrintable(toggle.accessibleName()));
    }
    // Every row has a help button.
    QCOMPARE(view.findChildren<SettingsHelpButton *>().size(), SettingsBehaviourView::switchCount);
}

void tst_SettingsTabs::keepOnTopFollowsTheController()
{
    SettingsBehaviourView view;
    MainWindowModeController &mode = MainWindowModeController::shared();
    // The controller is shared by the whole process, so the starting state is set here rather than
    // taken from whatever ran before.
    mode.setIsPinned(false);
    SettingsSwitch &pin = view.toggle(0);
    QVERIFY(!pin.isChecked());
    pin.click();
    QVERIFY(mode.isPinned());
    QVERIFY(ConfigFile::stored().wndPinnedOnTop);
    // Pinned from elsewhere: the switch follows without a rebuild.
    mode.setIsPinned(false);
    QTRY_VERIFY(!pin.isChecked());
    QVERIFY(!ConfigFile::stored().wndPinnedOnTop);
}

void tst_SettingsTabs::generalSwitchesWriteTheirSetting()
{
    QTemporaryDir dir;
    // A path in a temporary folder keeps the test away from the user's own autostart entries. The
    // autostart folder does not exist yet, so switching on has to create it too.
    const QString entry = dir.filePath(QStringLiteral("autostart/org.tavelune.Tavelune.desktop"));
    ConfigFile::setField(&ConfigFile::appIconLocation, AppIconLocation::trayAndDock);
    SettingsGeneralView view(nullptr, Platform::LaunchAtLogin(entry, QStringLiteral("/usr/bin/tavelune")));
    checkRecordSwitch(view.menubarSwitch(), &ConfigFile::proDynamicIconMenubar, "menu bar");
    checkRecordSwitch(view.dockSwitch(), &ConfigFile::proDynamicIconDock, "dock");
    // Changing consent here counts as having seen the disclosure.
    Platform::UserDefaults &defaults = Platform::UserDefaults::standard();
    // Removed first, so that finding it true afterwards shows that the analytics switch set it.
    defaults.removeObject(PreludeSettingsView::disclosureSeenKey());
    checkRecordSwitch(view.analyticsSwitch(), &ConfigFile::analyticsEnabled, "analytics");
    QVERIFY(defaults.boolValue(PreludeSettingsView::disclosureSeenKey()));

    QVERIFY(!view.loginSwitch().isChecked());
    view.loginSwitch().click();
    // A second object on the same path reads the state apart from the one the view holds.
    QVERIFY(Platform::LaunchAtLogin(entry).isEnabled());
    QVERIFY(view.loginSwitch().isChecked());
    view.loginSwitch().click();
    // Switching off has to remove the entry's file, not merely change what it says.
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!view.loginSwitch().isChecked());

    // An entry that cannot be written leaves the switch off.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    // Creates a plain file where the entry's path needs a folder, so "blocked/entry.desktop"
    // cannot be created.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsGeneralView failing(nullptr,
        Platform::LaunchAtLogin(dir.filePath(QStringLiteral("blocked/entry.desktop")), QStringLiteral("/x")));
    // The click flips the button itself first, so the view has to put it back once the write has
    // failed.
    failing.loginSwitch().click();
    QVERIFY(!failing.loginSwitch().isChecked());

    // Only the analytics row has a subtitle, only the location row no help.
    const auto rows = view.findChildren<SettingsBlockWithToggle *>();
    // findChildren() counts hidden rows as well, so the number does not depend on the location
    // chosen. The rows of the second view are not among them.
    QCOMPARE(rows.size(), 6);
    for (const SettingsBlockWithToggle *row : rows) {
        // Comparing two bools checks both ways: the analytics row must have a subtitle, and a row
        // with another control must have none. The next line does the same for help buttons.
        QCOMPARE(row->subtitleLabel() != nullptr, row->control() == &view.analyticsSwitch());
        QCOMPARE(row->helpButton() == nullptr, row == &view.locationRow());
    }
}

void tst_SettingsTabs::locationTilesAndCountdownRows_data()
{
    QTest::addColumn<AppIconLocation>("location");
    // The index of the tile to click: 0 for the tray, 1 for the dock, 2 for both. The menu-bar row
    // goes with the tray and the dock row with the dock, so the last case shows the two.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("menubarRow");
    QTest::addColumn<bool>("dockRow");
    QTest::newRow("tray") << AppIconLocation::tray << 0 << true << false;
    QTest::newRow("dock") << AppIconLocation::dock << 1 << false << true;
    QTest::newRow("both") << AppIconLocation::trayAndDock << 2 << true << true;
}

void tst_SettingsTabs::locationTilesAndCountdownRows()
{
    QFETCH(AppIconLocation, location);
    QFETCH(int, chosen);
    QFETCH(bool, menubarRow);
    QFETCH(bool, dockRow);
    // Starts from a location other than the one under test, so that the click has something to
    // change: the tray case starts at the dock, the other two at the tray.
    ConfigFile::setField(&ConfigFile::appIconLocation,
        location == AppIconLocation::tray ? AppIconLocation::dock : AppIconLocation::tray);
    SettingsGeneralView view;
    // Without this isVisible() would be false for both rows whatever the location, as children of
    // a window that is not shown.
    view.show();
    view.tile(chosen).click();
    QCOMPARE(ConfigFile::stored().appIconLocation, location);
    // Only the chosen tile is waited for. The other tiles and the rows are then read at once, so
    // the view has to update them in the same go.
    QTRY_VERIFY(view.tile(chosen).isChoosen());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(view.tile(i).isChoosen(), i == chosen);
    QCOMPARE(view.menubarRow().isVisible(), menubarRow);
    QCOMPARE(view.dockRow().isVisible(), dockRow);
    if (menubarRow && dockRow)
        QVERIFY(view.menubarRow().y() < view.dockRow().y());
    // Clicking the chosen tile again stores the same choice.
    view.tile(chosen).click();
    QCOMPARE(ConfigFile::stored().appIconLocation, location);
    QVERIFY(view.tile(chosen).isChoosen());
}

void tst_SettingsTabs::hiddenCountdownKeepsItsValue()
{
    // Starts at the dock with its countdown on. Choosing the tray hides the dock row, which must
    // leave the field true, and choosing the dock again must bring the row back with its switch
    // still on.
    ConfigFile::setField(&ConfigFile::appIconLocation, AppIconLocation::dock);
    ConfigFile::setField(&ConfigFile::proDynamicIconDock, true);
    SettingsGeneralView view;
    view.show();
    view.tile(0).click();
    QTRY_VERIFY(!view.dockRow().isVisible());
    QVERIFY(ConfigFile::stored().proDynamicIconDock);
    view.tile(1).click();
    QTRY_VERIFY(view.dockRow().isVisible());
    QVERIFY(view.dockSwitch().isChecked());
}

// The three tiles read as radio buttons; a screen reader's default action
// chooses like a click (it used to check the tile and store nothing), and by
// keys they are one Tab stop, the arrows moving along and Space choosing.
void tst_SettingsTabs::locationTilesAreRadioButtons()
{
    ConfigFile::setField(&ConfigFile::appIconLocation, AppIconLocation::dock);
    SettingsGeneralView window;
    SettingsGeneralView *view = &window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Asks for the interface at each call. QAccessible keeps these and owns them, so the test
    // deletes none.
    const auto tile = [view](int i) { return QAccessible::queryAccessibleInterface(&view->tile(i)); };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tile(i)->role(), QAccessible::RadioButton);
        QCOMPARE(tile(i)->state().checked, i == 1);
        QVERIFY(tile(i)->state().checkable);
    }
    QAccessibleActionInterface *tray = tile(0)->actionInterface();
    // Press must come first, as the first action is the one taken for the default. value(0) gives
    // an empty string if there are none, so the comparison fails instead of reading past the list.
    QCOMPARE(tray->actionNames().value(0), QAccessibleActionInterface::pressAction());
    tray->doAction(tray->actionNames().value(0));
    QCOMPARE(ConfigFile::stored().appIconLocation, AppIconLocation::tray);
    QTRY_VERIFY(tile(0)->state().checked);
    QVERIFY(!tile(1)->state().checked);
    // Qt's "Toggle", should a tool ask for it by name, chooses the same way.
    tile(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(ConfigFile::stored().appIconLocation, AppIconLocation::trayAndDock);
    QTRY_VERIFY(tile(2)->state().checked);

    // Shift+Tab from the switch after them reaches the chosen tile alone.
    window.activateWindow();
    // Qt reports a focus widget only for an active window, so the key checks below need this.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The last action chose both locations, so the menu-bar row is visible and its switch can take
    // the focus.
    view->menubarSwitch().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&view->menubarSwitch(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), &view->tile(2));
    // The arrows choose, as in any group of radio buttons; Space on the chosen one keeps it.
    QTest::keyClick(&view->tile(2), Qt::Key_Left);
    // Left goes from tile 2 to tile 1 and stores the dock at once, without Space. Focus and record
    // are read straight away; only the tile's look is polled.
    QCOMPARE(QApplication::focusWidget(), &view->tile(1));
    QCOMPARE(ConfigFile::stored().appIconLocation, AppIconLocation::dock);
    QTRY_VERIFY(view->tile(1).isChoosen());
    QVERIFY(!view->tile(2).isChoosen());
    QTest::keyClick(&view->tile(1), Qt::Key_Space);
    QCOMPARE(ConfigFile::stored().appIconLocation, AppIconLocation::dock);
    // The dock chosen, the menu-bar row is gone: Tab goes on to the dock's switch.
    QTest::keyClick(&view->tile(1), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &view->dockSwitch());
}

void tst_SettingsTabs::soundSwitchesAndTheBreakRow()
{
    SettingsSoundView view;
    checkRecordSwitch(view.buttonPressSwitch(), &ConfigFile::soundOnBtnPress, "button press");
    ConfigFile::setField(&ConfigFile::audioFollowsTimer, false);
    // Set while the row is about to be disabled, so that the switch found on again below proves
    // that dimming did not clear the value.
    ConfigFile::setField(&ConfigFile::murmlDisabledOnBreak, true);
    QTRY_VERIFY(!view.breakSwitch().isEnabled());
    QCOMPARE(view.breakRowOpacity(), 0.4);
    view.followTimerSwitch().click();
    QVERIFY(ConfigFile::stored().audioFollowsTimer);
    QTRY_VERIFY(view.breakSwitch().isEnabled());
    QCOMPARE(view.breakRowOpacity(), 1.0);
    QVERIFY(view.breakSwitch().isChecked());
    // Comes last because the helper clicks the switch, which works only while the timer is being
    // followed.
    checkRecordSwitch(view.breakSwitch(), &ConfigFile::murmlDisabledOnBreak, "break");
}

void tst_SettingsTabs::endSoundChoiceAndVolume()
{
    using MoreUI::localized;
    // Stored before the view is built, so the first checks cover what it reads at the start, not a
    // later update.
    ConfigFile::setField(&ConfigFile::soundEnd, TimeEndSound::noSound);
    SettingsSoundView view;
    MinimalistDropdownWithDivider &choice = view.endSound();
    QCOMPARE(choice.faceText(), localized(QStringLiteral("prefs_no_sound")));
    // The chosen sound follows the label in the name, which is what a screen reader reads of a button.
    QCOMPARE(choice.accessibleName(),
        localized(QStringLiteral("prefs_notifications_complete_title")) + ", "
            + localized(QStringLiteral("prefs_no_sound")));
    // Has to return with the menu still open; a call that blocked until a choice was made would
    // hold the test here.
    choice.openMenu();
    const QList<QAction *> items = choice.menu().actions();
    // Five sounds, a separator and "no sound". The sounds are numbered from 1, so items[0] is
    // sound 1, and items[2], triggered below, stores sound3.
    QCOMPARE(items.size(), 7);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(items[i]->text(), localized(QStringLiteral("prefs_sound_%1_title").arg(i + 1)));
        QVERIFY(!items[i]->isChecked());
    }
    QVERIFY(items[5]->isSeparator());
    QVERIFY(items[6]->isChecked());
    items[2]->trigger();
    QCOMPARE(ConfigFile::stored().soundEnd, TimeEndSound::sound3);
    QTRY_COMPARE(choice.faceText(), localized(QStringLiteral("prefs_sound_3_title")));
    // Triggering an action from code does not close its menu, so the test closes it.
    choice.menu().close();

    // The slider's lowest position stores 0.1, so it never reaches silence. Above that it counts
    // in hundredths: 73 stores 0.73.
    view.volume().setValue(view.volume().minimum());
    QCOMPARE(ConfigFile::stored().soundEndVolume, 0.1f);
    view.volume().setValue(73);
    QCOMPARE(ConfigFile::stored().soundEndVolume, 0.73f);
    // The other direction: a full volume stored from elsewhere must move the slider from 73 to its
    // maximum.
    ConfigFile::setField(&ConfigFile::soundEndVolume, 1.0f);
    QTRY_COMPARE(view.volume().value(), SettingsSoundView::volumeMax);
    QCOMPARE(view.previewButton().accessibleName(), localized(QStringLiteral("prefs_sound_preview")));
    // The slider says what it sets, not a bare "Volume".
    QVERIFY(view.volume().accessibleName().contains(
        localized(QStringLiteral("prefs_notifications_complete_title")), Qt::CaseInsensitive));
}

QTEST_MAIN(tst_SettingsTabs)
#include "tst_SettingsTabs.moc"
