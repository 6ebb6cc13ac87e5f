#pragma once

#include <QCursor>
#include <QString>

class QWidget;

namespace MoreUI {

// Shows `cursor` while the pointer is over the view: entering pushes it on
// the application's cursor stack and leaving pops it, each one event-loop
// turn after the pointer moved.
void setHoverCursor(QWidget *view, const QCursor &cursor);
void setHoverCursorPointingHand(QWidget *view);

// A tooltip shown exactly as written, never looked up or read as rich text;
// assistive technologies read the same plain text as the description.
void setHelpVerbatim(QWidget *view, const QString &text);

} // namespace MoreUI
