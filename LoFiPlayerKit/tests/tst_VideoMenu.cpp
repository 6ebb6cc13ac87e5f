/*
 * Checks the video menu that makeVideoMenu builds for a player controller: which items it holds,
 * when they are enabled, and what choosing them does. Each test creates a PlayerControllerRig,
 * puts the controller in some state, builds a menu from it and finds actions by their localized
 * title. Effects are then read back from the scripts and rate request the rig records, the
 * callbacks passed to the menu, or the clipboard. The controller's state has to be set before the
 * menu is built, because the choice of items and their enabled state are compared against the
 * state at that moment.
 */
#include "LoFiPlayerKit/Menu/VideoMenu.h"
#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "PlayerControllerRig.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

using namespace LoFiPlayerKit;
using LoFiTest::PlayerControllerRig;
using LoFiTest::videoA;
using LoFiTest::videoB;

namespace {

const QStringList seekKeys { "lofi_menu_back_15", "lofi_menu_forward_15" };
const QStringList speedKeys { "menu_audio_faster", "menu_audio_slower", "lofi_menu_normal_speed" };

// Looks an action up by the text the user sees, so the string tables and the locale must be in
// place first. Separators are skipped because section headings carry text too. A null result means
// the menu has no such item, which the tests use to tell the live menu from the ordinary one.
QAction *item(QMenu &menu, const char *key)
{
    const QString title = MoreUI::localized(QString::fromLatin1(key));
    for (QAction *action : menu.actions())
        if (!action->isSeparator() && action->text() == title)
            return action;
    return nullptr;
}

// Collects the headings, which are separators with text; bare dividing lines are left out. The
// index therefore counts sections: 0 is Playback, 1 is the speed heading.
QStringList sections(QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        if (action->isSeparator() && !action->text().isEmpty())
            texts << action->text();
    return texts;
}

} // namespace

class tst_VideoMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void itemsFollowThePlayerState_data();
    void itemsFollowThePlayerState();
    void layoutAndShortcuts();
    void seekItemsCheckAgainWhenChosen();
    void itemsAct();
    void linkNeedsAValidIdentifier_data();
    void linkNeedsAValidIdentifier();
};

void tst_VideoMenu::initTestCase()
{
    // Without the tables and a fixed locale, the English titles spelled out in layoutAndShortcuts
    // would depend on the machine running the test.
    LoFiTest::useProgramStringTables();
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_VideoMenu::itemsFollowThePlayerState_data()
{
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("live");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("seek");
    QTest::addColumn<bool>("normalSpeed");
    QTest::addColumn<bool>("jumpLive"); // enabled, when the live item is there
    QTest::addColumn<QString>("speedHeader");

    QTest::newRow("ready, normal speed")
        << true << false << 1.0 << true << false << false << u"Speed · 1×"_qs;
    // A rate 0.0005 away from 1 still counts as normal speed: the heading rounds it to 1× and the
    // Normal Speed item stays disabled.
    QTest::newRow("ready, within the tolerance")
        << true << false << 1.0005 << true << false << false << u"Speed · 1×"_qs;
    QTest::newRow("ready, faster") << true << false << 1.25 << true << true << false << u"Speed · 1.25×"_qs;
    // Live video turns off the speed items as well as the seek items, so Normal Speed is disabled
    // here although the rate is 1.25.
    QTest::newRow("ready, live") << true << true << 1.25 << false << false << true << u"Speed · 1.25×"_qs;
    QTest::newRow("not ready") << false << false << 1.5 << false << false << false << u"Speed · 1.5×"_qs;
    QTest::newRow("not ready, live") << false << true << 1.0 << false << false << false << u"Speed · 1×"_qs;
}

void tst_VideoMenu::itemsFollowThePlayerState()
{
    QFETCH(bool, ready);
    QFETCH(bool, live);
    QFETCH(double, rate);
    QFETCH(bool, seek);
    QFETCH(bool, normalSpeed);
    QFETCH(bool, jumpLive);
    QFETCH(QString, speedHeader);

    PlayerControllerRig rig;
    if (ready)
        rig.readyWith(videoA);
    // Set before makeVideoMenu, so that the menu is built from this row's state.
    rig.controller.isLive = live;
    rig.controller.playbackRate = rate;
    const auto menu = makeVideoMenu(rig.controller, { .currentVideoId = videoB });

    // The faster and slower items share the seek items' condition: player ready and video not
    // live.
    for (const QString &key : seekKeys + QStringList { "menu_audio_faster", "menu_audio_slower" })
        QCOMPARE(item(*menu, key.toLatin1())->isEnabled(), seek);
    QCOMPARE(item(*menu, "lofi_menu_normal_speed")->isEnabled(), normalSpeed);
    // The live item and the start item take each other's place, so exactly one of them is found in
    // each row.
    QCOMPARE(item(*menu, "lofi_menu_jump_live") != nullptr, live);
    QCOMPARE(item(*menu, "lofi_menu_from_start") != nullptr, !live);
    // Being live is not enough for the jump: in the "not ready, live" row the item is present but
    // disabled.
    if (live)
        QCOMPARE(item(*menu, "lofi_menu_jump_live")->isEnabled(), jumpLive);
    else
        QCOMPARE(item(*menu, "lofi_menu_from_start")->isEnabled(), seek);
    // These do not depend on the player being ready or on live video. The link items stay enabled
    // in the rows without a ready player because videoB is passed in as a valid identifier.
    for (const char *key : { "lofi_menu_prev", "lofi_menu_next", "lofi_menu_unlock_ui", "lofi_menu_copy_link",
             "lofi_menu_open_youtube" })
        QVERIFY2(item(*menu, key)->isEnabled(), key);
    QCOMPARE(sections(*menu).at(1), speedHeader);
}

void tst_VideoMenu::layoutAndShortcuts()
{
    PlayerControllerRig rig;
    const auto menu = makeVideoMenu(rig.controller, {});
    // Writes the whole menu as text, in order: "-" for a bare line, brackets around a heading, and
    // title, space, shortcut for an item. An item without a shortcut therefore ends in a space, as
    // in "Normal Speed ".
    QStringList layout;
    for (QAction *action : menu->actions())
        layout << (action->isSeparator() ? (action->text().isEmpty() ? u"-"_qs : "[" + action->text() + "]")
                                         : action->text() + " " + action->shortcut().toString());
    QCOMPARE(layout,
        QStringList({ "[Playback]", "Back 15 Seconds Alt+Left", "Forward 15 Seconds Alt+Right",
            "From the Start 0", "-", "[Speed · 1×]", "Faster Shift+.", "Slower Shift+,", "Normal Speed ", "-",
            "[Track]", "Previous Stream Ctrl+Left", "Next Stream Ctrl+Right", "-", "[YouTube]", "Copy Link ",
            "Open on YouTube ", "Unlock YouTube Controls Ctrl+U" }));
    for (QAction *action : menu->actions())
        QVERIFY(action->isSeparator() || !action->icon().isNull());
}

void tst_VideoMenu::seekItemsCheckAgainWhenChosen()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    const auto menu = makeVideoMenu(rig.controller, {});
    QAction *back = item(*menu, "lofi_menu_back_15");
    QAction *fromStart = item(*menu, "lofi_menu_from_start");
    // Qt ignores trigger() on an explicitly disabled action, so the items must start out enabled
    // for the triggers below to mean anything.
    QVERIFY(back->isEnabled());
    rig.controller.isLive = true; // the video turned out live while the menu was open
    back->trigger();
    fromStart->trigger();
    QCOMPARE(rig.scripts(), QStringList());

    // A second menu is needed because the first was built for a video that was not live and so has
    // no jump item.
    const auto liveMenu = makeVideoMenu(rig.controller, {});
    QAction *jump = item(*liveMenu, "lofi_menu_jump_live");
    rig.controller.isLive = false;
    jump->trigger();
    QCOMPARE(rig.scripts(), QStringList());
    // The same action works once the state is live again, so a refused choice does not use it up.
    rig.controller.isLive = true;
    jump->trigger();
    QCOMPARE(rig.scripts(), QStringList({ "ytSeekLive()" }));
}

void tst_VideoMenu::itemsAct()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    // Set before the menu is built, so that Normal Speed starts out enabled.
    rig.controller.playbackRate = 1.5;
    // The callbacks capture these two lists by reference, so the lists are declared before the
    // menu and outlive it.
    QList<std::pair<QString, bool>> steps;
    QList<QUrl> opened;
    const auto menu = makeVideoMenu(rig.controller,
        { .currentVideoId = videoB,
            .prev = [&](bool user) { steps << std::pair(u"prev"_qs, user); },
            .next = [&](bool user) { steps << std::pair(u"next"_qs, user); },
            .openURL = [&](const QUrl &url) { opened << url; } });

    item(*menu, "lofi_menu_back_15")->trigger();
    item(*menu, "lofi_menu_forward_15")->trigger();
    item(*menu, "lofi_menu_from_start")->trigger();
    QCOMPARE(rig.scripts(), QStringList({ "ytSeekBy(-15.0)", "ytSeekBy(15.0)", "ytSeekTo(0)" }));

    rig.host()->clearCommands();
    item(*menu, "menu_audio_faster")->trigger();
    QCOMPARE(rig.controller.pendingRateRequest()->rate, 1.75);
    // The report confirms the requested rate, and the next step counts from it: 1.5 up to 1.75,
    // then down to 1.5. Counting from the old 1.5 would give 1.25 instead.
    rig.controller.handleRateReport(1.75);
    item(*menu, "menu_audio_slower")->trigger();
    QCOMPARE(rig.controller.pendingRateRequest()->rate, 1.5);
    rig.controller.handleRateReport(1.5);
    item(*menu, "lofi_menu_normal_speed")->trigger();
    QCOMPARE(rig.controller.pendingRateRequest()->rate, 1.0);

    item(*menu, "lofi_menu_prev")->trigger();
    item(*menu, "lofi_menu_next")->trigger();
    // A menu choice passes true to both callbacks, marking the step as the user's.
    QCOMPARE(steps, (QList<std::pair<QString, bool>> { { "prev", true }, { "next", true } }));

    // The YouTube player's video comes before the player controller's.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    item(*menu, "lofi_menu_copy_link")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"https://www.youtube.com/watch?v=aaaaaaaaaaa"_qs);
    item(*menu, "lofi_menu_open_youtube")->trigger();
    QCOMPARE(opened, QList<QUrl>({ QUrl(u"https://www.youtube.com/watch?v=aaaaaaaaaaa"_qs) }));

    // The overlay must be off beforehand, or the check after the trigger would prove nothing.
    QVERIFY(!rig.controller.hoverOverlayEnabled());
    item(*menu, "lofi_menu_unlock_ui")->trigger();
    QVERIFY(rig.controller.hoverOverlayEnabled());
}

void tst_VideoMenu::linkNeedsAValidIdentifier_data()
{
    QTest::addColumn<std::optional<QString>>("videoId");
    QTest::addColumn<QString>("link");
    QTest::newRow("none") << std::optional<QString>() << QString();
    QTest::newRow("empty") << std::optional<QString>(u""_qs) << QString();
    // The first eleven characters alone would pass as an identifier. The whole string is judged,
    // and it is refused rather than cut short.
    QTest::newRow("with a query of its own") << std::optional<QString>(u"aaaaaaaaaaa&list=x"_qs) << QString();
    QTest::newRow("a path") << std::optional<QString>(u"../../evil?"_qs) << QString();
    QTest::newRow("the player controller's")
        << std::optional<QString>(videoB) << u"https://www.youtube.com/watch?v=bbbbbbbbbbb"_qs;
}

void tst_VideoMenu::linkNeedsAValidIdentifier()
{
    QFETCH(std::optional<QString>, videoId);
    QFETCH(QString, link);
    // The player is not made ready here, so it has no video of its own to come first and the
    // identifier given to the menu decides the link.
    PlayerControllerRig rig;
    QList<QUrl> opened;
    const auto menu = makeVideoMenu(
        rig.controller, { .currentVideoId = videoId, .openURL = [&](const QUrl &url) { opened << url; } });
    QAction *copy = item(*menu, "lofi_menu_copy_link");
    QAction *open = item(*menu, "lofi_menu_open_youtube");
    QCOMPARE(copy->isEnabled(), !link.isEmpty());
    QCOMPARE(open->isEnabled(), !link.isEmpty());

    // A known text shows whether the copy item wrote anything: for a refused identifier "before"
    // must still be there afterwards.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    copy->trigger();
    open->trigger();
    QCOMPARE(QApplication::clipboard()->text(), link.isEmpty() ? u"before"_qs : link);
    QCOMPARE(opened, link.isEmpty() ? QList<QUrl>() : QList<QUrl>({ QUrl(link) }));
}

// Supplies a main() with a QApplication, which the menus and the clipboard need.
QTEST_MAIN(tst_VideoMenu)
#include "tst_VideoMenu.moc"
