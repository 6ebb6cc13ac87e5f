#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include <QPalette>

#include <initializer_list>

class QLabel;
class QWidget;

namespace MoreUI {

// What the gallery's pages share: the window colours of a scheme, section
// headings and rows of demonstration widgets.
QPalette schemePalette(ColorScheme scheme);
QLabel *heading(const QString &text);
// The widgets side by side from the left.
QWidget *row(std::initializer_list<QWidget *> widgets);
// A column in the scheme's colours, titled with the scheme's name; its
// layout is a vertical box.
QWidget *schemeColumn(ColorScheme scheme);

} // namespace MoreUI
