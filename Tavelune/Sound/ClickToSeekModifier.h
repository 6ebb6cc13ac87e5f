#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace Tavelune {

// Lets a press, a drag and a click anywhere on a slider's track set its value
// directly: the pointer's x over the track's width, snapped to `step` (none
// when 0 or less) and kept within the bounds. The width is the one the track
// was last laid out with; before its first layout nothing is set. The value is
// written only when it changes. Installed on the track, which owns it.
class ClickToSeekModifier final : public QObject
{
public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;

    ClickToSeekModifier(QWidget *track, Getter value, Setter setValue, float step, float lower, float upper);

    // The value for the pointer at `x`, or nothing before the first layout.
    void seek(double x);
    double trackWidth() const { return m_trackWidth; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_track;
    Getter m_value;
    Setter m_setValue;
    float m_step;
    float m_lower;
    float m_upper;
    double m_trackWidth = 0;
};

} // namespace Tavelune
