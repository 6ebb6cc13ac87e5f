#pragma once

#include <QWidget>

#include <optional>

namespace MoreUI {

// The band behind or over a wheel picker's middle row: a rounded fill as
// wide as it is given.
class KavWheelPickerSelectBg final : public QWidget
{
    Q_OBJECT
public:
    KavWheelPickerSelectBg(double height, std::optional<QColor> color, QWidget *parent = nullptr);

    double bandHeight() const { return m_height; }
    // The fill: the given colour, else the system's at 0.8 opacity.
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_custColor;
    double m_height;
};

} // namespace MoreUI
