/*
 * Lays out the control row and, in PlayerView, places the controls against the video. The row
 * holds no playback state: presses call the functions in m_inputs, and refresh() pulls play,
 * spinner and volume back through them, so whoever changes these must call refresh(). PlayerView
 * knows its two parts only as plain widgets and divides its height between them on each resize.
 */
#include "LoFiPlayerKit/Page/PlayerControlsView.h"

#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/Page/VolumeControl.h"

#include <QHBoxLayout>

namespace LoFiPlayerKit {

namespace {

QWidget *controlGroup(int spacing, const QList<QWidget *> &items)
{
    auto *group = new QWidget;
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // Holds the group at the size of its content, so spare width goes to the stretches between
    // groups.
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget *item : items)
        row->addWidget(item, 0, Qt::AlignVCenter);
    return group;
}

void call(const std::function<void()> &action)
{
    if (action)
        action();
}

} // namespace

PlayerControlsView::PlayerControlsView(Inputs inputs, std::shared_ptr<LoFiClock> clock, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("lofi.controls"));
    m_playlist = new ControlButton(
        QStringLiteral("list.bullet"),
        [this] {
            if (m_inputs.showPlaylist.set)
                m_inputs.showPlaylist.set(!m_inputs.showPlaylist.get());
        },
        30, 26, 4, 15);
    m_previous = new ControlButton(
        QStringLiteral("backward.fill"), [this] { call(m_inputs.onPrev); }, 28, 26, 4, 15);
    m_play = new ControlButton(
        QStringLiteral("play.fill"), [this] { call(m_inputs.onTogglePlayPause); }, 34, 26, 4, 16);
    m_next = new ControlButton(
        QStringLiteral("forward.fill"), [this] { call(m_inputs.onNext); }, 28, 26, 4, 15);
    m_dice = new ControlButton(
        QStringLiteral("dice"), [this] { call(m_inputs.onDice); }, 30, 26, 4, 15, false, true);
    for (ControlButton *button : { m_playlist, m_previous, m_play, m_next, m_dice })
        button->setClocks(clock, MoreUI::AnimationClock::system());
    // The functions may be empty, but the overlay state is dereferenced and must be given.
    m_volume = new VolumeControl(
        m_inputs.volume ? m_inputs.volume() : 50.0,
        [this](double v) {
            if (m_inputs.onVolumeChanged)
                m_inputs.onVolumeChanged(v);
        },
        *m_inputs.overlayState,
        [this](bool on) {
            if (m_inputs.onToggleOverlay)
                m_inputs.onToggleOverlay(on);
        },
        clock);

    m_playlistGroup = controlGroup(0, { m_playlist });
    m_transportGroup = controlGroup(2, { m_previous, m_play, m_next, m_dice });
    QWidget *volumeGroup = controlGroup(0, { m_volume });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_playlistGroup, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_transportGroup, 0, Qt::AlignVCenter);
    // Two equal stretches centre the transport group between its neighbours, not in the row, so it
    // sits off the middle when the side groups differ in width.
    row->addStretch(1);
    row->addWidget(volumeGroup, 0, Qt::AlignVCenter);
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

QSize PlayerControlsView::sizeHint() const
{
    return { minimumSizeHint().width(), rowHeight };
}

QSize PlayerControlsView::minimumSizeHint() const
{
    return { layout()->minimumSize().width(), rowHeight };
}

void PlayerControlsView::refresh()
{
    const bool playing = m_inputs.isPlaying && m_inputs.isPlaying();
    m_play->setSystemName(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    m_play->setShowsSpinner(m_inputs.showsLoadingSpinner && m_inputs.showsLoadingSpinner());
    if (m_inputs.volume)
        m_volume->setValue(m_inputs.volume());
}

PlayerView::PlayerView(QWidget *video, QWidget *controls, ControlsPosition position, QWidget *parent)
    : QWidget(parent)
    , m_video(video)
    , m_controls(controls)
    , m_position(position)
{
    m_video->setParent(this);
    m_controls->setParent(this);
}

int PlayerView::videoHeight(int width)
{
    // The 34 and 12 match the 17-point sides and 12-point top that LoFiPlayerView gives the
    // surface, so the picture inside keeps 16:9. Width 634 gives 600 * 9 / 16 = 337 in whole
    // numbers, plus 12 is 349; a width below 34 leaves 12.
    return 12 + std::max(0, (width - 34) * 9 / 16);
}

void PlayerView::resizeEvent(QResizeEvent *)
{
    const int controls = m_controls->sizeHint().height();
    // The controls keep their height and the video gives way: with 40 for the controls, a 634 by
    // 300 page leaves it 260, not 349.
    const int video = std::min(videoHeight(width()), std::max(0, height() - controls));
    if (m_position == ControlsPosition::bottom) {
        m_video->setGeometry(0, 0, width(), video);
        m_controls->setGeometry(0, video, width(), controls);
        return;
    }
    // Here both hang from the bottom edge and spare height stays on top: at 634 by 400, again with
    // 40 for the controls, they start at 11 and the video at 51.
    m_controls->setGeometry(0, height() - video - controls, width(), controls);
    m_video->setGeometry(0, height() - video, width(), video);
}

} // namespace LoFiPlayerKit
