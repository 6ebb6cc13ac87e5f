#pragma once

#include "MoreUI/Backgrounds/AuroraTheme.h"
#include "MoreUI/Backgrounds/BlurredLayer.h"
#include "MoreUI/Backgrounds/FramePacer.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace MoreUI {

// A full-bleed background of four large blurred clouds over a solid ground,
// one near each corner, each circling the centre of its band at its own pace
// (one turn in 50 to 80 s) so that the colours drift and mix. Each cloud's
// size and orbit are drawn at random once, from `seed` (or a fresh seed), so
// two backgrounds never look alike and one seed always gives the same clouds.
// `animationsEnabled` is asked each time the view appears: when it says yes
// the clouds set off, and every later appearance reverses their turn; while
// the window is hidden or animations are switched off they stand still.
class AuroraClouds final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double frameRate = 20;

    AuroraClouds(double blur, const AuroraTheme &theme, std::function<bool()> animationsEnabled,
        QWidget *parent = nullptr, const AnimationClock &clock = AnimationClock::system(),
        std::optional<quint32> seed = std::nullopt);

    // The clouds' circles where they are now, the lowest first.
    std::array<QRectF, 4> cloudRects() const;
    const FramePacer &pacer() const { return m_pacer; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Cloud
    {
        QColor color;
        double rotationStart; // degrees
        double duration; // seconds per turn
        Qt::Alignment alignment;
        double frameHeightRatio;
        QPointF offset; // from the centre of its band, before the turn
        double angleAtTurn; // degrees, when the current turn began
        QBrush disc = {}; // kept while the cloud's size and the layer's scale stay
        double discRadius = 0;
        double discScale = 0;
    };

    static QBrush discBrush(const QColor &color, double radius, double scale);

    double angle(const Cloud &cloud) const;

    double m_blur;
    AuroraTheme m_theme;
    std::function<bool()> m_animationsEnabled;
    std::array<Cloud, 4> m_clouds;
    bool m_move = false;
    double m_turnStart = 0;
    FramePacer m_pacer;
    BlurredLayer m_layer;
};

} // namespace MoreUI
