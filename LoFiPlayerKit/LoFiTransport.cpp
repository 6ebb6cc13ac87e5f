/*
 * Relays application commands to installed callbacks and runs the spinner timing. Changes of
 * isPlaying and isSounding lead to requestSpinner, which schedules a delayed show or hide on the
 * clock. Each request raises the generation, and a delayed step acts only if its captured number
 * is still current, so a late step cannot undo a newer decision.
 */
#include "LoFiPlayerKit/LoFiTransport.h"

#include <QPointer>

namespace LoFiPlayerKit {

using namespace std::chrono_literals;

LoFiTransport::LoFiTransport(std::shared_ptr<LoFiClock> clock)
    : m_clock(std::move(clock))
{ }

std::optional<LoFiTransport::FavoriteToggle> LoFiTransport::toggleCurrentFavorite(const QString &source)
{
    if (!onToggleFavorite)
        return std::nullopt;
    return onToggleFavorite(source);
}

void LoFiTransport::setMuted(bool muted)
{
    m_isMuted = muted;
    if (onSetMuted)
        onSetMuted(muted);
}

std::optional<double> LoFiTransport::stepPlaybackRate(bool faster)
{
    if (!onStepRate)
        return std::nullopt;
    return onStepRate(faster);
}

bool LoFiTransport::seek(double by)
{
    return onSeekBy && onSeekBy(by);
}

bool LoFiTransport::seekToStart()
{
    return onSeekToStart && onSeekToStart();
}

void LoFiTransport::setPageVisible(bool visible)
{
    // The new value is stored before the callback runs, so a handler that reads pageIsVisible
    // already sees true.
    if (m_pageIsVisible.set(visible) && visible && onPageVisible)
        onPageVisible();
}

void LoFiTransport::setHostVisible(bool visible)
{
    m_hostIsVisible = visible;
}

void LoFiTransport::playingChanged()
{
    if (isPlaying()) {
        if (!isSounding())
            requestSpinner(true);
        return;
    }
    // Stopping hides the spinner at once, with no minimum time shown.
    ++m_spinnerGeneration;
    m_spinnerStep.reset();
    m_isSpinnerShown = false;
}

void LoFiTransport::soundingChanged()
{
    if (isPlaying())
        requestSpinner(!isSounding());
}

// Every request voids the steps still pending from earlier ones.
void LoFiTransport::requestSpinner(bool show)
{
    const qint64 generation = ++m_spinnerGeneration;
    m_spinnerStep.reset();
    const QPointer<LoFiTransport> self(this);
    if (show) {
        // A pending hide was voided just above, so a spinner already on screen simply stays,
        // keeping its first shown time.
        if (m_isSpinnerShown)
            return;
        m_spinnerStep = m_clock->after(spinnerShowDelay, [self, generation] {
            if (!self || self->m_spinnerGeneration != generation || !self->isLoading())
                return;
            self->m_spinnerShownAt = self->m_clock->now();
            self->m_isSpinnerShown = true;
        });
        return;
    }
    if (!m_isSpinnerShown)
        return;
    // Shown at 400 ms with sound at 600 ms, 400 + 500 - 600 leaves 300 ms, so the spinner hides at
    // 900 ms.
    const auto remaining = m_spinnerShownAt + spinnerMinimumShown - m_clock->now();
    if (remaining <= 0ms) {
        m_isSpinnerShown = false;
        return;
    }
    m_spinnerStep = m_clock->after(remaining, [self, generation] {
        if (self && self->m_spinnerGeneration == generation)
            self->m_isSpinnerShown = false;
    });
}

} // namespace LoFiPlayerKit
