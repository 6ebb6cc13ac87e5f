#pragma once

#include "MoreUI/Backgrounds/BlurredLayer.h"
#include "MoreUI/Backgrounds/FluidGradientConfig.h"
#include "MoreUI/Backgrounds/FluidGradientView.h"
#include "MoreUI/Backgrounds/FramePacer.h"

#include <QWidget>

#include <optional>

namespace MoreUI {

// An animated background of soft colour blobs drifting to new random places,
// sizes and opacities, with highlight blobs blended over them in overlay
// mode, the whole blurred in proportion to the view's size. Where no blob
// lies the parent shows through. The blobs come from `seed` (or a fresh
// seed); they stand still while the window is hidden or animations are
// switched off, and go on from there afterwards.
class FluidGradient final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double frameRate = 20;

    explicit FluidGradient(const FluidGradientConfig &config, QWidget *parent = nullptr,
        const AnimationClock &clock = AnimationClock::system(), std::optional<quint32> seed = std::nullopt);

    const FluidGradientConfig &config() const { return m_config; }
    // New colours recolour the blobs in place (adding or dropping blobs at the
    // end) and restart their timers, as does a new speed.
    void setConfig(const FluidGradientConfig &config);
    // The shorter side raised to the configured power.
    double blurRadius() const;
    const FluidGradientView &gradient() const { return m_gradient; }
    const FramePacer &pacer() const { return m_pacer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FluidGradientConfig m_config;
    FramePacer m_pacer;
    FluidGradientView m_gradient;
    BlurredLayer m_layer;
};

} // namespace MoreUI
