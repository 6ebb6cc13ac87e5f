#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

#include <functional>
#include <memory>
#include <vector>

namespace LoFiPlayerKit {

// How a control button answers a press: a shrink-and-spring, or a sideways
// nudge for the previous and next arrows.
enum class ControlPressEffect { bounce, wiggleLeft, wiggleRight };

// The small symbol button of the streaming page and its playlist: a symbol
// in a square frame inside a larger hit area, a faint plate while hovered or
// pressed, optionally a spinner in place of the symbol and a full turn of
// the symbol on every tap. The whole hit area takes the pointer. Every tap
// runs the action; nothing here disables the button. Main thread.
class ControlButton final : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr double spinSeconds = 0.45;
    static constexpr double spinnerSwitchSeconds = 0.2;
    static constexpr double nudgeAmplitude = 0.7;
    static constexpr std::chrono::milliseconds nudgeReturnDelay { 60 };

    ControlButton(QString systemName, std::function<void()> action, qreal hitWidth, qreal hitHeight,
        qreal corner, qreal visualSize, bool dimmed = false, bool spinOnTap = false,
        bool showsSpinner = false, QWidget *parent = nullptr);

    // "backward.fill" wiggles left, "forward.fill" right, every other symbol bounces.
    static ControlPressEffect effectFor(const QString &systemName);

    const QString &systemName() const { return m_systemName; }
    // What the button does, by its symbol, as assistive technologies name it.
    static QString accessibleNameFor(const QString &systemName);
    // Names the button from its symbol in place of accessibleNameFor (a
    // row's button that says which stream it plays); now and at every change
    // of the symbol.
    using Naming = std::function<QString(const QString &systemName)>;
    void setNaming(Naming naming);
    // Without animation the new symbol replaces the old one at once.
    void setSystemName(const QString &name, bool animated = true);
    bool showsSpinner() const { return m_showsSpinner; }
    void setShowsSpinner(bool shows);
    bool dimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed);
    // The symbol's colour; the palette's window text when none is set.
    void setForeground(const QColor &color);
    QColor foreground() const;

    ControlPressEffect effect() const { return m_effect; }
    bool hovering() const { return m_hovering; }
    // Degrees the symbol is turning to; grows by 360 with each tap.
    double spinAngle() const { return m_spinAngle; }
    // Width of the plate's outline now, 0 without a plate.
    qreal plateOutlineWidth() const;
    double symbolScaleTarget() const { return m_scale.target(); }
    double nudgeOffset() const { return m_nudge.value(); }
    double nudgeTarget() const { return m_nudge.target(); }

    void setClocks(std::shared_ptr<LoFiClock> clock, const MoreUI::AnimationClock &animations);

    QSize sizeHint() const override { return { int(m_hitWidth), int(m_hitHeight) }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    void tapped();
    void pressChanged(bool pressed);
    void followScale();
    void paintSymbol(QPainter &p, const QRectF &box, const QString &name, qreal opacity);

    QString m_systemName;
    QString m_previousName; // fading out while the new symbol comes in
    Naming m_naming;
    std::function<void()> m_action;
    qreal m_hitWidth;
    qreal m_hitHeight;
    qreal m_corner;
    qreal m_visualSize;
    bool m_dimmed;
    bool m_spinOnTap;
    bool m_showsSpinner;
    ControlPressEffect m_effect;
    QColor m_foreground;
    bool m_hovering = false;
    bool m_pressed = false;
    double m_spinAngle = 0;
    std::shared_ptr<LoFiClock> m_clock = LoFiClock::system();
    const MoreUI::AnimationClock *m_animations = &MoreUI::AnimationClock::system();
    MoreUI::AnimatedValue m_spin;
    MoreUI::AnimatedValue m_scale;
    MoreUI::AnimatedValue m_nudge;
    MoreUI::AnimatedValue m_spinnerShown; // 0 symbol ... 1 spinner
    MoreUI::AnimatedValue m_replace; // 0 old symbol ... 1 new symbol
    QVariantAnimation m_turn;
    // Returns to the centre after releases; never cancelled by a later press.
    struct NudgeReturn
    {
        std::shared_ptr<bool> done;
        LoFiClock::Ticket ticket;
    };
    std::vector<NudgeReturn> m_nudgeReturns;
};

} // namespace LoFiPlayerKit
