/*
 * Builds the video's context menu from one reading of the player's state, section by section. Each
 * entry goes through addVideoMenuItem, which makes the menu action and attaches its handler. Seek
 * entries send a script to the page through commandWhen, speed and unlock entries call the player,
 * and track and link entries use callbacks copied from the context. Handlers hold guarded pointers
 * or copies, so they stay valid after the build returns.
 */
#include "LoFiPlayerKit/Menu/VideoMenu.h"

#include "LoFiPlayerKit/Menu/VideoMenuAction.h"
#include "LoFiPlayerKit/Player/PlaybackRate.h"
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"
#include "LoFiPlayerKit/Stream.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>

#include <cmath>

namespace LoFiPlayerKit {

namespace {

// The symbol pointer is borrowed and read while the action is built, so a string literal is
// enough.
struct VideoMenuItem
{
    QString title;
    QKeySequence shortcut;
    const char *symbol;
    bool enabled;
    std::function<void()> handler;
};

void addVideoMenuItem(QMenu &menu, const VideoMenuItem &item)
{
    QAction *action = menu.addAction(item.title);
    action->setShortcut(item.shortcut);
    action->setEnabled(item.enabled);
    action->setIcon(MoreUI::SymbolIcons::icon(
        QString::fromLatin1(item.symbol), menu.palette().color(QPalette::Active, QPalette::Text)));
    // The pointer need not be kept: the action owns this object as its QObject parent and the menu
    // owns the action, so destroying the menu frees both.
    new VideoMenuAction(item.handler, action);
}

// Sends a page command if the condition still holds when the item is chosen.
std::function<void()> commandWhen(QPointer<YouTubePlayerController> player,
    bool (YouTubePlayerController::*condition)() const, QString script)
{
    // The guarded pointer turns null when the player is destroyed, so it is tested before the
    // condition is called through it. A stream that stops being seekable while the menu is open
    // therefore gets no script.
    return [player, condition, script] {
        if (player && (player.data()->*condition)())
            player->evaluate(script);
    };
}

} // namespace

std::unique_ptr<QMenu> makeVideoMenu(YouTubePlayerController &player, const VideoMenuContext &context)
{
    // The player's own video takes precedence over the context's. With neither, there is no link,
    // and both link entries are disabled.
    const std::optional<QString> videoId
        = player.currentVideoId().has_value() ? player.currentVideoId() : context.currentVideoId;
    const bool canSeek = player.canSeek();
    // Read once, so the speed heading and the normal-speed entry judge the same value.
    const double rate = player.playbackRate;
    const std::optional<QUrl> link = videoId ? watchURL(*videoId) : std::nullopt;
    const QPointer<YouTubePlayerController> target(&player);
    // The chosen opener is copied into the menu's handler, so the context may go away once this
    // function returns.
    const auto openURL = context.openURL
        ? context.openURL
        : std::function<void(const QUrl &)>([](const QUrl &url) { QDesktopServices::openUrl(url); });

    auto menu = std::make_unique<QMenu>();
    menu->addSection(MoreUI::localized(QStringLiteral("lofi_menu_section_playback")));
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("lofi_menu_back_15")), QKeySequence(Qt::ALT | Qt::Key_Left),
            "gobackward.15", canSeek,
            commandWhen(target, &YouTubePlayerController::canSeek, QStringLiteral("ytSeekBy(-15.0)")) });
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("lofi_menu_forward_15")), QKeySequence(Qt::ALT | Qt::Key_Right),
            "goforward.15", canSeek,
            commandWhen(target, &YouTubePlayerController::canSeek, QStringLiteral("ytSeekBy(15.0)")) });
    // Live and recorded streams share this place in the menu: one jumps to the live edge, the
    // other to second 0.
    if (player.isLive())
        addVideoMenuItem(*menu,
            { MoreUI::localized(QStringLiteral("lofi_menu_jump_live")), {}, "dot.radiowaves.left.and.right",
                player.canJumpToLive(),
                commandWhen(
                    target, &YouTubePlayerController::canJumpToLive, QStringLiteral("ytSeekLive()")) });
    else
        addVideoMenuItem(*menu,
            { MoreUI::localized(QStringLiteral("lofi_menu_from_start")), QKeySequence(Qt::Key_0),
                "backward.end", canSeek,
                commandWhen(target, &YouTubePlayerController::canSeek, QStringLiteral("ytSeekTo(0)")) });
    menu->addSeparator();

    menu->addSection(
        MoreUI::localized(QStringLiteral("lofi_menu_speed")) + QStringLiteral(" \u00B7 ") + rateText(rate));
    // Both speed steps are enabled by canSeek at build time, and their handlers check only that
    // the player still exists.
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("menu_audio_faster")), QKeySequence(Qt::SHIFT | Qt::Key_Period),
            "hare", canSeek, [target] {
                if (target)
                    target->stepRate(true);
            } });
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("menu_audio_slower")), QKeySequence(Qt::SHIFT | Qt::Key_Comma),
            "tortoise", canSeek, [target] {
                if (target)
                    target->stepRate(false);
            } });
    // Rates are doubles, so they are compared with a tolerance. At 1.0 the difference is 0 and the
    // entry is disabled, as there is nothing to reset.
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("lofi_menu_normal_speed")), {}, "arrow.counterclockwise",
            canSeek && std::abs(rate - 1.0) > rateTolerance, [target] {
                if (target)
                    target->setRate(1.0);
            } });
    menu->addSeparator();

    menu->addSection(MoreUI::localized(QStringLiteral("lofi_menu_section_track")));
    // The track steps stay enabled even without a callback, in which case choosing them does
    // nothing. The true argument marks the step as started by the user.
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("lofi_menu_prev")), QKeySequence(Qt::CTRL | Qt::Key_Left),
            "backward.fill", true, [prev = context.prev] {
                if (prev)
                    prev(true);
            } });
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("lofi_menu_next")), QKeySequence(Qt::CTRL | Qt::Key_Right),
            "forward.fill", true, [next = context.next] {
                if (next)
                    next(true);
            } });
    menu->addSeparator();

    menu->addSection(QStringLiteral("YouTube"));
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("lofi_menu_copy_link")), {}, "link", link.has_value(), [link] {
             if (!link)
                 return;
             QClipboard *clipboard = QGuiApplication::clipboard();
             clipboard->clear();
             // The fully encoded form percent-encodes special characters, so the pasted text is
             // plain ASCII.
             clipboard->setText(link->toString(QUrl::FullyEncoded));
         } });
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("lofi_menu_open_youtube")), {}, "arrow.up.right.square",
            link.has_value(), [link, openURL] {
                if (link)
                    openURL(*link);
            } });
    addVideoMenuItem(*menu,
        { MoreUI::localized(QStringLiteral("lofi_menu_unlock_ui")), QKeySequence(Qt::CTRL | Qt::Key_U),
            "lock.open", true, [target] {
                if (target)
                    target->setHoverOverlayEnabled(true);
            } });
    // The menu has no parent widget, so the returned pointer alone keeps it alive and must outlast
    // the time it is shown.
    return menu;
}

} // namespace LoFiPlayerKit
