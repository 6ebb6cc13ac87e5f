#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

#include <functional>

namespace MoreUI {

// A small three-state check tile: a theme-tinted tile with a white mark for
// on, off or mixed. A tap runs the action and changes nothing: the owner
// decides the next state (usually state.toggled()) and passes it in.
class ToggleMixed final : public QWidget
{
    Q_OBJECT
public:
    struct CheckState
    {
        enum Value { on, off, mixed };
        Value value = off;

        QString str() const;
        QColor color() const;
        double isOn() const;
        double cornerRadius() const;
        double rectangleSize() const;
        double rotationAngle() const; // degrees
        // on becomes off; off and mixed become on.
        void toggle();
        CheckState toggled() const;

        bool operator==(const CheckState &) const = default;
    };

    ToggleMixed(CheckState state, double width, double height, std::function<void()> action,
        QWidget *parent = nullptr);

    CheckState state() const { return m_state; }
    // The new mark fades in over the old one.
    void setState(CheckState state);
    void setAnimationClock(const AnimationClock &clock) { m_fade.setClock(clock); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CheckState m_state;
    CheckState m_previous;
    double m_width;
    double m_height;
    std::function<void()> m_action;
    AnimatedValue m_fade; // 0 shows the previous mark, 1 the current one
};

} // namespace MoreUI
