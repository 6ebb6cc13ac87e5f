#pragma once

#include "MoreUI/Styles/ButtStyle.h"

namespace MoreUI {

// A tab whose label and grey background follow whether it is the shown tab
// (`isOn`), the one after it (`isNext`) or one that can pop out (`isPop`),
// and the pointer. The press is not shown. After changing a flag, repaint
// the button.
class ButtStyle::Tab final : public ButtonStyle
{
public:
    Tab(bool isOn, bool isNext, bool isPop);

    bool isOn() const { return m_isOn; }
    bool isNext() const { return m_isNext; }
    bool isPop() const { return m_isPop; }
    void setOn(bool isOn) { m_isOn = isOn; }
    void setNext(bool isNext) { m_isNext = isNext; }
    void setPop(bool isPop) { m_isPop = isPop; }

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;

private:
    bool m_isOn;
    bool m_isNext;
    bool m_isPop;
};

} // namespace MoreUI
