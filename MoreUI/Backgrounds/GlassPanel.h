#pragma once

#include "MoreUI/Backgrounds/VisualEffectView.h"

namespace MoreUI {

// The kind of glass a panel asks for.
enum class MyGlass { clear, regular };

// A panel background of glass in a given outline. This desktop has no glass
// material of its own, so the panel shows the fallback that the caller
// chooses: the blur of `oldOSMaterial` within the window, confined to the
// outline, with the rest of its frame left clear. The glass kind and tint
// are kept as asked.
class GlassPanel final : public VisualEffectView
{
    Q_OBJECT
public:
    using Shape = std::function<QPainterPath(const QRectF &)>;

    GlassPanel(MyGlass glass, const QColor &tint, Shape shape, GausianMaterial oldOSMaterial,
        QWidget *parent = nullptr);

    MyGlass glass() const { return m_glass; }
    QColor tint() const { return m_tint; }

private:
    MyGlass m_glass;
    QColor m_tint;
};

} // namespace MoreUI
