/*
 * Draws the player's frosted backdrops: a blur cut to rounded corners and, for the page, a tint
 * painted over it. ChromeBackground fits its two children to itself on every resize and answers a
 * palette change by repainting the tint, which asks for its colour at each paint. None of these
 * widgets takes the mouse.
 */
#include "LoFiPlayerKit/Page/VisualEffectView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace LoFiPlayerKit {

namespace {

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The tint over the blur: a child, so it paints above its sibling.
class ChromeTint final : public QWidget
{
public:
    explicit ChromeTint(ChromeBackground *chrome)
        : QWidget(chrome)
        , m_chrome(chrome)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(rounded(rect(), ChromeBackground::cornerRadius), m_chrome->tint());
    }

private:
    ChromeBackground *m_chrome;
};

} // namespace

VisualEffectView::VisualEffectView(
    MoreUI::Material material, MoreUI::BlendingMode blendingMode, qreal cornerRadius, QWidget *parent)
    : MoreUI::VisualEffectView(blendingMode, material, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The radius is captured by value because the shape function is kept beyond this call; a
    // radius of 0 sets no shape.
    if (cornerRadius > 0)
        setShape([cornerRadius](const QRectF &rect) { return rounded(rect, cornerRadius); });
}

// The blur is made before the tint because later siblings stack on top, so m_blur has to stay
// declared first.
ChromeBackground::ChromeBackground(QWidget *parent)
    : QWidget(parent)
    , m_blur(new VisualEffectView(
          MoreUI::Material::hudWindow, MoreUI::BlendingMode::withinWindow, cornerRadius, this))
    , m_tint(new ChromeTint(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool ChromeBackground::isDark() const
{
    // A window lightness of 127 still counts as dark, 128 as light.
    return palette().color(QPalette::Window).lightness() < 128;
}

QColor ChromeBackground::tint() const
{
    return isDark() ? QColor::fromRgbF(34 / 255.0, 33 / 255.0, 44 / 255.0, 0.45)
                    : QColor::fromRgbF(248 / 255.0, 248 / 255.0, 250 / 255.0, 0.55);
}

void ChromeBackground::resizeEvent(QResizeEvent *)
{
    m_blur->setGeometry(rect());
    m_tint->setGeometry(rect());
}

void ChromeBackground::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        m_tint->update();
    QWidget::changeEvent(event);
}

} // namespace LoFiPlayerKit
