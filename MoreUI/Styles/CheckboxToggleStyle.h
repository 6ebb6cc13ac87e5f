#pragma once

#include "MoreUI/Painting/ButtonStyle.h"

#include <QRectF>

#include <memory>

namespace MoreUI {

class RadioBtnToggleStyle;

// A toggle drawn as a 25-point rounded box in the label's colour with a
// check mark while on, followed by the label. Only the box takes clicks;
// the mark fades in and out over 0.1 s.
class CheckboxToggleStyle final : public ButtonStyle
{
public:
    static std::shared_ptr<CheckboxToggleStyle> checkboxCust();
    // A radio button of 25 points with a 4-point gap round its dot.
    static std::shared_ptr<RadioBtnToggleStyle> radioBtnCust();

    static QRectF boxRect(const StyledButton &button);

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
    QSize sizeHint(const StyledButton &button) const override;
    bool hitButton(const StyledButton &button, const QPoint &pos) const override;
};

} // namespace MoreUI
