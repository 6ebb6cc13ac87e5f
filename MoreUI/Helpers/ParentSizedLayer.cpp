/*
 * Watches a layer's parent and refits and restacks the layer when the parent is resized or gains a
 * child. The follower belongs to the layer and goes with it.
 */
#include "MoreUI/Helpers/ParentSizedLayer.h"

#include <QEvent>
#include <QWidget>

namespace MoreUI {

namespace {

class LayerFollower final : public QObject
{
public:
    LayerFollower(QWidget *layer, bool onTop)
        : QObject(layer)
        , m_layer(layer)
        , m_onTop(onTop)
    {
        // The layer must already have a parent here.
        layer->parentWidget()->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A new child is stacked on top of its siblings, so a top layer has to be raised again.
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)
            place();
        return false;
    }

private:
    void place()
    {
        m_layer->setGeometry(m_layer->parentWidget()->rect());
        if (m_onTop)
            m_layer->raise();
        else
            m_layer->lower();
    }

    QWidget *m_layer;
    bool m_onTop;
};

} // namespace

void followParentRect(QWidget *layer, bool onTop)
{
    new LayerFollower(layer, onTop);
    layer->show();
}

} // namespace MoreUI
