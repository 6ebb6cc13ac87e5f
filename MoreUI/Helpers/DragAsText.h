#pragma once

#include <QString>

class QMimeData;
class QWidget;

namespace MoreUI {

// The text a drag carries: with `addSpaceBeginEnd`, one blank before and after.
QString dragText(const QString &text, bool addSpaceBeginEnd);
QMimeData *dragMimeData(const QString &text, bool addSpaceBeginEnd);

// Lets the view be dragged out as plain text, with the open-hand cursor
// while the pointer is over it.
void dragAs(QWidget *view, const QString &text, bool addSpaceBeginEnd);

} // namespace MoreUI
