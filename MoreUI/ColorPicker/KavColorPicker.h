#pragma once

#include "MoreUI/ColorPicker/PaletteConfig.h"

#include "Vodoziriru/Flow/Published.h"

#include <QWidget>

namespace MoreUI {

class PopoverButt;

// The faces of the colour picker's popover.
enum class PickerType { palette = 0, circle = 1 };

// A circle in the bound colour that opens a popover below it with two faces
// behind two tabs: the palette with a row of greys under it, and the hue
// ring with the eyedropper. Every pick goes straight into the bound colour,
// which must outlive the picker.
class KavColorPicker final : public QWidget
{
    Q_OBJECT
public:
    // Without a palette the standard one is used. `arrowEdge` is kept for
    // callers that read it; the popover always opens below.
    KavColorPicker(Vodoziriru::Published<QColor> &color, Qt::Edge arrowEdge = Qt::BottomEdge,
        std::optional<PaletteConfig> palette = std::nullopt, QWidget *parent = nullptr);
    ~KavColorPicker() override;

    Qt::Edge arrowEdge() const { return m_arrowEdge; }
    const PaletteConfig &palette() const { return m_palette; }
    PopoverButt *button() const { return m_button; }
    Vodoziriru::Published<bool> &isPresented() { return m_isPresented; }
    PickerType pickerType() const { return m_pickerType; }
    void setPickerType(PickerType type);

signals:
    void pickerTypeChanged();

private:
    QWidget *popoverContent();

    Vodoziriru::Published<QColor> &m_color;
    Vodoziriru::Published<bool> m_isPresented { nullptr, false };
    PickerType m_pickerType = PickerType::palette;
    PaletteConfig m_palette;
    Qt::Edge m_arrowEdge;
    PopoverButt *m_button;
};

} // namespace MoreUI
