/*
 * Puts four buttons in a row and links them to the transport both ways. A click calls the
 * transport and sets no state here; the play button changes through refresh(), which runs once at
 * construction and then whenever the transport or the main window's visibility announces a change.
 * The buttons capture the transport by reference, so it has to outlive this widget.
 */
#include "Tavelune/LoFi/LoFiMiniControls.h"

#include "Tavelune/LoFi/MiniControlButton.h"
#include "Tavelune/LoFi/PlaylistAnchorRegistrar.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/MainWindow/ThemeManager.h"

#include "LoFiPlayerKit/LoFiTransport.h"
#include "MoreUI/Localization/Localized.h"

#include <QHBoxLayout>

namespace Tavelune {

namespace {

QColor stripText(qreal opacity = 1)
{
    QColor color = ThemeManager::shared().palette().textPrimary;
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

LoFiMiniControls::LoFiMiniControls(LoFiPlayerKit::LoFiTransport &transport, QWidget *parent)
    : QWidget(parent)
    , m_transport(transport)
    , m_previous(new MiniControlButton(
          QStringLiteral("backward.fill"), 9, { 17, 20 }, [&transport] { transport.prev(); }))
    , m_play(new MiniControlButton(
          QStringLiteral("play.fill"), 12, { 15, 20 }, [&transport] { transport.togglePlayPause(); }))
    , m_next(new MiniControlButton(
          QStringLiteral("forward.fill"), 9, { 17, 20 }, [&transport] { transport.next(); }))
    , m_playlist(new MiniControlButton(
          QStringLiteral("music.note.list"), 9, { 17, 20 }, [&transport] { transport.togglePlaylist(); }))
{
    setObjectName(QStringLiteral("lofiMiniControls"));
    auto *row = new QHBoxLayout(this);
    // The row comes to 81 across: 10 of margin, buttons of 17, 15 and 17, a gap of 5, then 17 for
    // the playlist.
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_previous);
    row->addWidget(m_play);
    row->addWidget(m_next);
    row->addSpacing(5);
    row->addWidget(m_playlist);
    // Each setLook() here passes false for active, so refresh() has to come after them to light
    // the play button if the player is already sounding.
    m_previous->setLook(
        false, [] { return stripText(); }, [] { return stripText(0.65); });
    m_next->setLook(
        false, [] { return stripText(); }, [] { return stripText(0.65); });
    m_play->setLook(
        false, [] { return stripText(); }, [] { return stripText(0.85); });
    // Both colours are the same, so hovering leaves the playlist button unchanged.
    m_playlist->setLook(
        false, [] { return stripText(); }, [] { return stripText(); });
    m_playlist->setAccessibleName(MoreUI::localized(QStringLiteral("lofi_a11y_playlist")));
    m_previous->setAccessibleName(MoreUI::localized(QStringLiteral("menu_audio_prev_track")));
    m_next->setAccessibleName(MoreUI::localized(QStringLiteral("menu_audio_next_track")));
    new PlaylistAnchorRegistrar(transport, m_playlist);

    connect(&transport, &LoFiPlayerKit::LoFiTransport::objectWillChange, this, &LoFiMiniControls::refresh);
    connect(&MainWindowVisibility::shared(), &MainWindowVisibility::objectWillChange, this,
        &LoFiMiniControls::refresh);
    refresh();
}

MiniPlayState LoFiMiniControls::playState() const
{
    return miniPlayState(m_transport.isPlaying(), m_transport.isSpinnerShown(),
        MainWindowVisibility::shared().isVisible(), m_transport.isLoading());
}

// The sounding state gives an active pause symbol; the spinner state is active too, with the arc
// in place of the play symbol; any other state is an idle play button.
void LoFiMiniControls::refresh()
{
    const MiniPlayState state = playState();
    m_play->setActive(state == MiniPlayState::spinner || state == MiniPlayState::sounding);
    m_play->setSpinner(state == MiniPlayState::spinner);
    m_play->setSymbol(
        state == MiniPlayState::sounding ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    const QString playName
        = MoreUI::localized(state == MiniPlayState::sounding ? QStringLiteral("menu_audio_lofi_pause")
                                                             : QStringLiteral("menu_audio_lofi_play"));
    // Runs on every transport change, so an unchanged name is not set again.
    if (m_play->accessibleName() != playName)
        m_play->setAccessibleName(playName);
}

} // namespace Tavelune
