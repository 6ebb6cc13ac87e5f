#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace MoreUI {

// Gives a widget tree the locale named by `identifier` when it differs from
// the user's current one, so that the dates and numbers Qt's widgets format
// follow it; with no identifier, or the current one, the tree is left as it is.
void forceLocale(QWidget &root, const std::optional<QString> &identifier);

} // namespace MoreUI
