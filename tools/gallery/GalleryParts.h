#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include <QPalette>

#include <initializer_list>

class QLabel;
class QString;
class QWidget;

namespace MoreUI {

// The pieces the gallery pages share.

// The window, text and button colours of a scheme.
QPalette schemePalette(ColorScheme scheme);
// A section title.
QLabel *heading(const QString &text);
// The widgets side by side, left-aligned.
QWidget *row(std::initializer_list<QWidget *> widgets);

} // namespace MoreUI
