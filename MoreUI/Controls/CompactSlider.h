#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

namespace MoreUI {

class CompactSlider;

// What a compact slider style is told on each paint.
struct CompactSliderConfiguration
{
    bool hovered = false;
    bool dragging = false;
    double lowerProgress = 0; // 0 to 1; the fill starts here
    double upperProgress = 0; // 0 to 1; the fill ends and the handle sits here
};

// The colours a compact slider is drawn in: the secondary colour at five
// opacities (progress fill, fill while dragged, handle, scale, the scale's
// in-between marks), the accent on the handle while dragged, and what lies
// behind the track.
struct CompactSliderLook
{
    QColor accent;
    QColor secondary;
    double fillOpacity = 0.3;
    double focusedFillOpacity = 0.45;
    double handleOpacity = 1.0;
    double scaleOpacity = 0.5;
    double secondaryScaleOpacity = 0.25;
    QColor background; // invalid: the widget palette's button colour
};

// Decides the look of every slider it is set on; asked on every paint.
class CompactSliderStyle
{
public:
    virtual ~CompactSliderStyle() = default;
    virtual CompactSliderLook look(
        const CompactSlider &slider, const CompactSliderConfiguration &configuration) const = 0;
};

// A small horizontal slider: a rounded track filled from the left up to the
// value, a thin handle and a scale of its steps. The wheel and the arrow keys
// move it by a step; the pointer only hovers and drags it (an event filter
// such as a seek helper maps the pointer to a value). To assistive technology it is a slider whose value is
// the percentage of its range. Disabled, it draws in grey and takes no input.
class CompactSlider final : public QWidget
{
    Q_OBJECT
public:
    explicit CompactSlider(QWidget *parent = nullptr);

    float value() const { return m_value; }
    // Clamped to the range; emits nothing.
    void setValue(float value);
    // As the user sets it: clamped, and valueEdited() when it changed.
    void editValue(float value);
    float lower() const { return m_lower; }
    float upper() const { return m_upper; }
    void setRange(float lower, float upper);
    float step() const { return m_step; }
    void setStep(float step); // 0: no steps, no scale
    void setHandleWidth(double width);
    // The handle and the scale are shown only while the pointer is over the slider.
    void setHandleAndScaleOnHoverOnly(bool onHoverOnly);
    // None: the palette's highlight and text colours.
    void setSliderStyle(std::shared_ptr<const CompactSliderStyle> style);

    bool isHovered() const { return m_hovered; }
    bool isDragging() const { return m_dragging; }
    CompactSliderConfiguration configuration() const;
    // The look of the current state, greyed while disabled.
    CompactSliderLook currentLook() const;

    QSize sizeHint() const override { return { 80, 22 }; }
    QSize minimumSizeHint() const override { return { 24, 10 }; }

Q_SIGNALS:
    // The user moved the value (wheel, keys or assistive technology).
    void valueEdited(float value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void stepBy(int steps);

    float m_value = 0;
    float m_lower = 0;
    float m_upper = 1;
    float m_step = 0;
    double m_handleWidth = 3;
    bool m_onHoverOnly = false;
    bool m_hovered = false;
    bool m_dragging = false;
    int m_wheelAngle = 0; // the remainder of wheel turns under one notch
    std::shared_ptr<const CompactSliderStyle> m_style;
};

} // namespace MoreUI
