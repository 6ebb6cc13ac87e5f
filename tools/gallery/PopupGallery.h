#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include "Vodoziriru/Flow/Published.h"

#include <QWidget>

#include <array>
#include <optional>

namespace MoreUI {

class ContextMenuCustClickCatcher;

// The popovers, context menus and pickers of the UI extras, once in the
// light and once in the dark scheme: the two popover buttons, a field with a
// context menu (a submenu, a shortcut, a check mark), a drop-down picker and
// a platform menu of closure items.
class PopupGallery final : public QWidget
{
    Q_OBJECT
public:
    explicit PopupGallery(QWidget *parent = nullptr);
    ~PopupGallery() override;

    // In each scheme, opens the context menu with its submenu and the popover.
    void openDemonstrations();

private:
    struct Column
    {
        Vodoziriru::Published<bool> popoverShown { nullptr, false };
        Vodoziriru::Published<std::optional<QString>> sound { nullptr, std::nullopt };
        bool pinned = true;
        QWidget *menuField = nullptr;
        ContextMenuCustClickCatcher *menu = nullptr;
    };

    QWidget *popupColumn(Column &column, ColorScheme scheme);

    std::array<Column, 2> m_columns;
};

} // namespace MoreUI
