#pragma once

#include <QFontMetricsF>
#include <QString>

namespace MoreUI {

// The text cut at its end to fit `width`, as QFontMetricsF::elidedText cuts
// it, except that no space is left before the ellipsis ("Client work…", not
// "Client work …"). A text that fits comes back unchanged.
QString elidedRight(const QFontMetricsF &metrics, const QString &text, qreal width);

} // namespace MoreUI
