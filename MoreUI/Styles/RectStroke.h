#pragma once

#include "MoreUI/Styles/ButtStyle.h"

namespace MoreUI {

// The label, padded, with a thin grey rounded outline only while the
// pointer is over it; a press shows nothing.
class ButtStyle::RectStroke final : public ButtonStyle
{
public:
    explicit RectStroke(double padding);

    double padding() const { return m_padding; }

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
    QSize sizeHint(const StyledButton &button) const override;

private:
    double m_padding;
};

} // namespace MoreUI
