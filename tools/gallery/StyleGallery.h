#pragma once

#include <QWidget>

namespace MoreUI {

// Every style of the UI extras side by side, once in the light and once in
// the dark scheme: the press-and-hover button styles, the composable style,
// the corner close button, the grey levels, the materials, spacing, the
// glass card and the backgrounds. Hovered and pressed looks are shown by driving the buttons.
class StyleGallery final : public QWidget
{
    Q_OBJECT
public:
    explicit StyleGallery(QWidget *parent = nullptr);

    // Puts the demonstration buttons into their hovered and pressed states.
    void showStates();
};

} // namespace MoreUI
