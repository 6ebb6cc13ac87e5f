#pragma once

#include "MoreUI/ContextMenu/ContextMenuCustContainer.h"
#include "MoreUI/ContextMenu/ContextMenuCustRow.h"
#include "MoreUI/Localization/Localized.h"

#include <optional>

namespace MoreUI {

// A submenu row: an icon slot (empty without a symbol), the title and a
// chevron. Hovering or clicking it opens its submenu beside it at once, as
// do Right, Return, Enter and Space while it is highlighted; the submenu's
// rows are made anew each time it opens.
class CtxMenu final : public ContextMenuCustRow
{
    Q_OBJECT
public:
    CtxMenu(std::optional<QString> sfImg, LocalizedStringKey lbl, ContextMenuCustContent content,
        QWidget *parent = nullptr);

    QString title() const { return m_title.localized(); }

    void pointerEntered() override;
    // Opens the submenu unless the row is disabled, has no frame yet, has
    // its submenu open already or its menu is gone.
    void openSubmenu();

    QSize sizeHint() const override;

protected:
    void registerWithLevel(ContextMenuCustLevel &level) override;
    void clicked() override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_sfImg;
    LocalizedStringKey m_title;
    ContextMenuCustContent m_subContent;
};

} // namespace MoreUI
