#pragma once

#include "LoFiPlayerKit/Player/YouTubePlayerController.h"
#include "LoFiPlayerKit/Surface/SurfaceEnvironment.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

#include <chrono>
#include <optional>

namespace LoFiPlayerKit {

// A small capsule in the middle of the video that shows the new playback
// rate for a moment after each change: it fades in over 0.1 s and, 0.7 s
// after the latest flash, fades out over 0.3 s. A flash already there when the
// view first appears does not show; a new rate under the same flash id only
// changes the text. Takes no clicks. Main thread.
class RateFlashView final : public QWidget
{
    Q_OBJECT
public:
    using RateFlash = YouTubePlayerController::RateFlash;

    static constexpr std::chrono::milliseconds hideDelay { 700 };

    RateFlashView(const SurfaceEnvironment &environment, QWidget *parent = nullptr);

    void setFlash(const std::optional<RateFlash> &flash);

    const std::optional<RateFlash> &flash() const { return m_flash; }
    bool shown() const { return m_shown; }
    qint64 generation() const { return m_generation; }
    double opacity() const { return m_opacity.value(); }
    // The capsule's frame, centred in the view; empty without a flash.
    QRectF capsule() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startFlash();

    std::shared_ptr<LoFiClock> m_clock;
    std::optional<RateFlash> m_flash;
    bool m_appeared = false;
    bool m_shown = false;
    qint64 m_generation = 0;
    LoFiClock::Ticket m_hide;
    MoreUI::AnimatedValue m_opacity;
};

} // namespace LoFiPlayerKit
