#pragma once

#include "MoreUI/Painting/StyledButton.h"

namespace MoreUI {

class EscapeKeyHandler;

// A small round close button in the top-left corner of a view: a grey disc
// at rest, a red disc with a bold black cross while the pointer is over it
// (the change fades over 0.15 s). With `closeOnEsc`, Escape in the view's
// window runs the same action.
class CornerCloseButton final : public StyledButton
{
    Q_OBJECT
public:
    CornerCloseButton(
        QWidget *content, double diameter, double padding, bool closeOnEsc, std::function<void()> action);

    EscapeKeyHandler &escapeHandler() const { return *m_escape; }

private:
    EscapeKeyHandler *m_escape;
};

// Adds the button to `content` and returns it.
CornerCloseButton *addCloseBtn(
    QWidget *content, double diameter, double padding, bool closeOnEsc, std::function<void()> action);

} // namespace MoreUI
