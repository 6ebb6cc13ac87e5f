#pragma once

#include "MoreUI/Painting/ButtonStyle.h"

#include <QRectF>

namespace MoreUI {

// A toggle drawn as a ring of `size` points in the label's colour with a
// filled dot `paddingInside` points within it while on, followed by the
// label. Only the ring takes clicks; the dot fades in and out over 0.1 s.
class RadioBtnToggleStyle final : public ButtonStyle
{
public:
    RadioBtnToggleStyle(double size, double paddingInside);

    double size() const { return m_size; }
    double paddingInside() const { return m_paddingInside; }
    QRectF ringRect(const StyledButton &button) const;

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
    QSize sizeHint(const StyledButton &button) const override;
    bool hitButton(const StyledButton &button, const QPoint &pos) const override;

private:
    double m_size;
    double m_paddingInside;
};

} // namespace MoreUI
