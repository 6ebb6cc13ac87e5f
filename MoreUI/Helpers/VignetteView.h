#pragma once

#include <QWidget>

namespace MoreUI {

// A radial darkening over the whole rectangle: clear at the centre, black of
// opacity `strength` at `radius` times the larger side from the centre, and
// beyond.
class VignetteView final : public QWidget
{
    Q_OBJECT
public:
    VignetteView(double strength, double radius, QWidget *parent = nullptr);

    static bool argumentsValid(double strength, double radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_strength;
    double m_radius;
};

// Lays the vignette under the view's children. With a strength outside
// 0...1 or a radius outside 0.5...1.2 it lays a red text naming the ranges
// there instead. Returns the layer.
QWidget *vignette(QWidget *view, double strength, double radius);

} // namespace MoreUI
