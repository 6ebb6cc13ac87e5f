#pragma once

#include "MoreUI/Backgrounds/Material.h"

#include <QPainterPath>
#include <QWidget>

#include <functional>

namespace MoreUI {

// A translucent material background. Within the window it shows the parent's
// own painting blurred under the material's tint; behind the window it lets
// the desktop through when a compositor runs and the window is translucent,
// and paints the tint opaque otherwise. Changing the mode or material
// reconfigures the same widget.
class VisualEffectView : public QWidget
{
    Q_OBJECT
public:
    // Always drawn in the active look.
    VisualEffectView(BlendingMode type, GausianMaterial material, QWidget *parent = nullptr);
    VisualEffectView(BlendingMode type, Material material, QWidget *parent = nullptr);

    BlendingMode blendingMode() const { return m_type; }
    Material material() const { return m_material; }
    void setBlendingMode(BlendingMode type);
    void setMaterial(Material material);
    void setMaterial(GausianMaterial material) { setMaterial(materialOf(material)); }
    // Whether it takes the inactive look while its window is not active.
    bool followsWindowActiveState() const { return m_followsWindow; }

protected:
    void setFollowsWindowActiveState(bool follows) { m_followsWindow = follows; }
    // Confines the material to an outline within the view's rectangle
    // (filled with antialiased edges); the rest of the view stays clear.
    void setShape(std::function<QPainterPath(const QRectF &)> shape);
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QImage backdrop();

    std::function<QPainterPath(const QRectF &)> m_shape;
    BlendingMode m_type;
    Material m_material;
    bool m_followsWindow = false;
    bool m_renderingBackdrop = false;
};

// The same view for callers that name a material directly.
using VisualEffectView2 = VisualEffectView;

// The window's own background material, within the window, following the
// window's active state like a native window background.
class WindowRealBackgroundView final : public VisualEffectView
{
    Q_OBJECT
public:
    explicit WindowRealBackgroundView(QWidget *parent = nullptr);
};

} // namespace MoreUI
