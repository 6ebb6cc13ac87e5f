#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include <initializer_list>

class QLabel;
class QVBoxLayout;
class QString;
class QWidget;

namespace MoreUI {

// The pieces the gallery pages share.

// A section title.
QLabel *heading(const QString &text);
// Dresses `column` in the scheme and gives it a titled column layout, which
// it returns for the sections.
QVBoxLayout *schemeColumnLayout(QWidget *column, ColorScheme scheme);
// The widgets side by side, left-aligned.
QWidget *row(std::initializer_list<QWidget *> widgets);

} // namespace MoreUI
