/*
 * Puts a blur, with an optional colour over it, behind a view's children, and wraps views so that
 * they sit centred along one axis. The blur belongs to the view and the colour to the blur, so
 * they are destroyed together.
 */
#include "MoreUI/Helpers/BackgroundBlur.h"

#include "MoreUI/Backgrounds/VisualEffectView.h"
#include "MoreUI/Helpers/ParentSizedLayer.h"

#include <QBoxLayout>
#include <QPainter>

namespace MoreUI {

namespace {

class ColourLayer final : public QWidget
{
public:
    ColourLayer(QWidget *parent, const QColor &color)
        : QWidget(parent)
        , m_color(color)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

QWidget *centred(QWidget *view, QBoxLayout::Direction direction)
{
    auto *wrapper = new QWidget;
    auto *layout = new QBoxLayout(direction, wrapper);
    layout->setContentsMargins(0, 0, 0, 0);
    // Equal stretches share the spare room: a view fixed at 40 in a wrapper of 100 gets 30 on each
    // side.
    layout->addStretch();
    // The wrapper becomes the view's parent, while the wrapper itself is returned without one.
    layout->addWidget(view);
    layout->addStretch();
    return wrapper;
}

} // namespace

VisualEffectView *backgroundGaussianBlur(
    QWidget *view, BlendingMode type, GausianMaterial material, std::optional<QColor> color)
{
    auto *effect = new VisualEffectView(type, material, view);
    effect->setAttribute(Qt::WA_TransparentForMouseEvents);
    followParentRect(effect, false);
    // Without a colour the blur is left untinted.
    if (color)
        followParentRect(new ColourLayer(effect, *color), true);
    return effect;
}

QWidget *centredHoriz(QWidget *view)
{
    return centred(view, QBoxLayout::LeftToRight);
}

QWidget *centredVert(QWidget *view)
{
    return centred(view, QBoxLayout::TopToBottom);
}

} // namespace MoreUI
