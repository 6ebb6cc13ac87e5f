/*
 * Turns menu commands into calls on the music transport, the view model and the mute, and keeps
 * the titles in step with their state. The constructor adds the actions in the order of the Item
 * enum and then subscribes to the transport, the mute and the sound tiles; a change in one of them
 * leads to a refresh. Some commands first ask the key gate, others act directly.
 */
#include "Tavelune/Shell/AudioMenuCommands.h"

#include "Tavelune/Shell/MenuKeyGate.h"
#include "Tavelune/Shell/MenuShortcut.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/AudioMute.h"

#include "LoFiPlayerKit/LoFiTransport.h"
#include "MoreUI/Localization/Localized.h"

#include <QAction>

#include <algorithm>

namespace Tavelune {

// The menu keeps references and raw pointers to these objects and owns none of them, so they must
// outlive it.
AudioMenuCommands::AudioMenuCommands(MainViewModel &model, MenuKeyGate &gate, AudioMute &mute,
    MurmelSliderPanelViewModel &tiles, QObject *parent)
    : CommandMenu(QStringLiteral("menu_audio_title"), parent)
    , m_transport(model.lofiTransport())
    , m_mute(mute)
    , m_tiles(tiles)
{
    LoFiPlayerKit::LoFiTransport *transport = &m_transport;
    MenuKeyGate *keys = &gate;
    // A bare-key command acts only when the gate lets the key through.
    const auto gated = [keys](std::function<void()> act) {
        // The gate is asked each time the action fires, so the answer fits that moment and not the
        // time the menu was built.
        return [keys, act = std::move(act)] {
            if (keys->allowsShortcut())
                act();
        };
    };
    // Separators take no index: back15 is 5 and belongs to the sixth add() call, though two
    // separators precede it. A new command needs its Item value at the same position.
    menuShortcut(*add(gated([transport] { transport->togglePlayPause(); })), ShortcutID::audioLoFiPlayPause);
    addSeparator();
    // The lock is checked on firing; while it is set, the command does nothing.
    menuShortcut(*add([transport] {
        if (!transport->isTrackNavigationLocked)
            transport->prev();
    }),
        ShortcutID::audioPrevTrack);
    menuShortcut(*add([transport] {
        if (!transport->isTrackNavigationLocked)
            transport->next();
    }),
        ShortcutID::audioNextTrack);
    menuShortcut(*add([transport] { transport->togglePlaylist(); }), ShortcutID::audioPlaylist);
    // The same "shortcut" label is passed whether the key or the menu entry set it off.
    menuShortcut(*add([transport] { transport->toggleCurrentFavorite(QStringLiteral("shortcut")); }),
        ShortcutID::audioFavorite);
    addSeparator();
    menuShortcut(*add(gated([transport] { transport->seek(-15); })), ShortcutID::audioBack15, true);
    menuShortcut(*add(gated([transport] { transport->seek(15); })), ShortcutID::audioForward15, true);
    menuShortcut(*add(gated([transport] { transport->seekToStart(); })), ShortcutID::audioFromStart);
    addSeparator();
    menuShortcut(*add(gated([transport] { transport->stepPlaybackRate(true); })), ShortcutID::audioFaster, true);
    menuShortcut(*add(gated([transport] { transport->stepPlaybackRate(false); })), ShortcutID::audioSlower, true);
    addSeparator();
    MainViewModel *vm = &model;
    menuShortcut(*add(gated([vm] { vm->userToggledSounds(); })), ShortcutID::audioSounds);
    AudioMute *muted = &mute;
    menuShortcut(*add(gated([muted] { muted->toggle(); })), ShortcutID::audioMute);

    // The list names the base type because the three objects have different classes.
    for (Vodoziriru::ObservableObject *observed :
        std::initializer_list<Vodoziriru::ObservableObject *> { &m_transport, &m_mute, &m_tiles })
        connect(observed, &Vodoziriru::ObservableObject::objectWillChange, this, &AudioMenuCommands::refresh);
    refresh();
}

void AudioMenuCommands::updateTitles()
{
    const auto set = [this](Item which, const char *key) {
        item(which).setText(MoreUI::localized(QString::fromLatin1(key)));
    };
    set(lofiPlayPause, m_transport.isPlaying() ? "menu_audio_lofi_pause" : "menu_audio_lofi_play");
    set(prevTrack, "menu_audio_prev_track");
    set(nextTrack, "menu_audio_next_track");
    set(playlist, "menu_audio_playlist");
    set(favorite, m_transport.isCurrentFavorite() ? "menu_audio_favorite_remove" : "menu_audio_favorite_add");
    set(back15, "lofi_menu_back_15");
    set(forward15, "lofi_menu_forward_15");
    set(fromStart, "lofi_menu_from_start");
    set(faster, "menu_audio_faster");
    set(slower, "menu_audio_slower");
    const auto &tiles = m_tiles.items();
    // One enabled tile is enough: with two of three disabled the title offers to turn sounds off.
    // With all disabled, or no tiles, it offers to turn them on.
    const bool anyOn = std::any_of(tiles.begin(), tiles.end(), [](const MurmelCnfg &tile) { return !tile.disabled; });
    set(sounds, anyOn ? "menu_audio_sounds_off" : "menu_audio_sounds_on");
    set(muteItem, m_mute.isMuted() ? "menu_audio_unmute" : "menu_audio_mute");
}

} // namespace Tavelune
