#pragma once

#include <utility>

class QWidget;

namespace MoreUI {

// `transform(view)` when the condition holds, otherwise the view as it is;
// the transform is not called then.
template <class View, class Transform> auto modifiedIf(bool condition, View view, Transform transform)
{
    return condition ? transform(view) : view;
}

// Paints the near-clear colour under the view's whole frame, so that its
// transparent parts are drawn as content too.
void makeFullyIntaractable(QWidget *view);
// Lays the near-clear colour over the view: clicks and hover anywhere in its
// frame reach the view itself, not the widgets inside it. Returns the layer.
QWidget *makeFullyIntaractableOverlay(QWidget *view);

} // namespace MoreUI
