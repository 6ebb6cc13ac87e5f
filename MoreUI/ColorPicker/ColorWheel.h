#pragma once

#include "Vodoziriru/Flow/Published.h"

#include <QColor>
#include <QWidget>

namespace MoreUI {

// A ring painted with every hue and a marker at the hue of the bound colour.
// A drag that starts on the ring's band sets the colour to the fully
// saturated, fully bright colour of the hue under the pointer, wherever the
// pointer then goes. The ring fills the widget, which its owner keeps square;
// the colour must outlive the wheel.
class ColorWheel final : public QWidget
{
    Q_OBJECT
public:
    ColorWheel(Vodoziriru::Published<QColor> &color, double strokeWidth, QWidget *parent = nullptr);

    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    // The marker's centre in the wheel.
    QPointF markerCentre() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pick(QPointF location);

    Vodoziriru::Published<QColor> &m_color;
    double m_strokeWidth;
    bool m_dragging = false;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

// A wheel in the largest square that fits the space given, centred.
class ColorPickerRing final : public QWidget
{
    Q_OBJECT
public:
    explicit ColorPickerRing(
        Vodoziriru::Published<QColor> &color, double strokeWidth = 30, QWidget *parent = nullptr);

    ColorWheel *wheel() const { return m_wheel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ColorWheel *m_wheel;
};

} // namespace MoreUI
