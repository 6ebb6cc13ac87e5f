#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include "Vodoziriru/Flow/Published.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <optional>

namespace MoreUI {

class KavColorPicker;
class PreludeTabViewController;

// The UI extras' step-by-step view and colour and wheel pickers, once in the
// light and once in the dark scheme: a prelude tab view whose middle page
// waits for a tick, the circle picker with its eyedropper, the colour-picker
// button and the wheel picker.
class PickersGallery final : public QWidget
{
    Q_OBJECT
public:
    explicit PickersGallery(QWidget *parent = nullptr);
    ~PickersGallery() override;

    // In each scheme, opens the colour picker's popover.
    void openDemonstrations();

private:
    struct Column
    {
        Vodoziriru::Published<QColor> ringColor { nullptr, QColor(255, 49, 18) };
        Vodoziriru::Published<QColor> buttonColor { nullptr, QColor(0, 182, 247) };
        Vodoziriru::Published<std::optional<int>> minutes { nullptr, 25 };
        PreludeTabViewController *prelude = nullptr;
        KavColorPicker *picker = nullptr;
    };

    QWidget *pickersColumn(Column &column, ColorScheme scheme);

    std::array<Column, 2> m_columns;
};

} // namespace MoreUI
