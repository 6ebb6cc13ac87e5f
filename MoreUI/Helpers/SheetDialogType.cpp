/*
 * Builds the sheet values and makes their views on demand.
 */
#include "MoreUI/Helpers/SheetDialogType.h"

#include <QWidget>

namespace MoreUI {

SheetDialogType SheetDialogType::view(ViewMaker view)
{
    SheetDialogType sheet;
    sheet.m_kind = Kind::view;
    sheet.m_view = std::move(view);
    return sheet;
}

SheetDialogType SheetDialogType::viewResizable(QSizeF minSize, ViewMaker view)
{
    SheetDialogType sheet;
    sheet.m_kind = Kind::viewResizable;
    sheet.m_minSize = minSize;
    sheet.m_view = std::move(view);
    return sheet;
}

QSizeF SheetDialogType::minSize() const
{
    // A fixed sheet has no stored minimum and reports the default.
    return isResizable() ? m_minSize : QSizeF(400, 300);
}

QWidget *SheetDialogType::asView() const
{
    // Without a maker the result is a blank widget, and the caller must take charge of it.
    return m_view ? m_view() : new QWidget;
}

} // namespace MoreUI
