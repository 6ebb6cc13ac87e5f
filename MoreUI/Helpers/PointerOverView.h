#pragma once

#include <QPointF>

class QObject;
class QWidget;

namespace MoreUI {

// Whether a pointer event that came into `window` (a QWindow) at
// `windowPosition` lies over the shown view.
bool isPointerOverView(const QWidget *view, const QObject &window, QPointF windowPosition);

} // namespace MoreUI
