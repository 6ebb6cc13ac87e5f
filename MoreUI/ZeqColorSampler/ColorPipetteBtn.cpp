#include "MoreUI/ZeqColorSampler/ColorPipetteBtn.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/ZeqColorSampler/CPModel.h"
#include "MoreUI/ZeqColorSampler/EyedropperGlyph.h"

#include <QPainter>
#include <QPointer>

namespace MoreUI {

ColorPipetteBtn::ColorPipetteBtn(
    CPModel &model, Vodoziriru::Published<QColor> &color, bool hovering, QWidget *parent)
    : QAbstractButton(parent)
    , m_model(model)
    , m_color(color)
    , m_hovering(hovering)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(localized(QStringLiteral("color_sampler_pick")));
    if (ZeqColorSampler::isAvailable()) {
        setToolTip(localized(QStringLiteral("color_sampler_pick")));
    } else {
        setEnabled(false);
        setToolTip(localized(QStringLiteral("color_sampler_unavailable")));
    }
    connect(this, &QAbstractButton::clicked, this, &ColorPipetteBtn::sample);
}

void ColorPipetteBtn::sample()
{
    // A popup keeps every click to itself, the loupe's too, and the first one
    // would close it: inside one, the button steps out of the way for the run
    // by hiding the popup (which is kept, and this button with it, until the
    // run has ended) and closes it afterwards.
    QPointer<QWidget> popup = window()->windowType() == Qt::Popup ? window() : nullptr;
    if (popup)
        popup->hide();
    m_model.cs.show([self = QPointer(this), popup](std::optional<QColor> picked) {
        if (self && picked)
            self->m_color = *picked;
        if (popup)
            popup->close();
    });
}

void ColorPipetteBtn::paintEvent(QPaintEvent *)
{
    // A template image: the glyph's shape in the foreground colour.
    QImage tinted = eyedropperGlyph();
    {
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(),
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(m_hovering ? 1.0 : 0.8);
    const QRectF glyph(
        QPointF((width() - glyphSize) / 2.0, (height() - glyphSize) / 2.0), QSizeF(glyphSize, glyphSize));
    p.drawImage(glyph, tinted);
}

void ColorPipetteBtn::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void ColorPipetteBtn::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

} // namespace MoreUI
