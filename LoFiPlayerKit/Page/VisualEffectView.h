#pragma once

#include "MoreUI/Backgrounds/VisualEffectView.h"

namespace LoFiPlayerKit {

// The player's blur background: always active, with the material, blending
// mode and corner radius it was made with; nothing changes them afterwards.
class VisualEffectView final : public MoreUI::VisualEffectView
{
    Q_OBJECT
public:
    VisualEffectView(MoreUI::Material material, MoreUI::BlendingMode blendingMode, qreal cornerRadius = 0,
        QWidget *parent = nullptr);

private:
    using MoreUI::VisualEffectView::setBlendingMode;
    using MoreUI::VisualEffectView::setMaterial;
};

// The page's own frosted backdrop, when it draws its chrome: the HUD blur
// within the window under a tint that follows the palette's light or dark
// look, cut to 16-point rounded corners. Takes no clicks.
class ChromeBackground final : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 16;

    explicit ChromeBackground(QWidget *parent = nullptr);

    bool isDark() const;
    QColor tint() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    VisualEffectView *m_blur;
    QWidget *m_tint;
};

} // namespace LoFiPlayerKit
