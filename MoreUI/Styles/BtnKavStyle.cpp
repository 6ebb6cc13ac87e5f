/*
 * Builds ready-made styles from BtnKavStylesSet and hands each back as a shared ButtonStyle, so
 * callers need not name the concrete class.
 */
#include "MoreUI/Styles/BtnKavStyle.h"

#include <QGuiApplication>
#include <QPalette>

namespace MoreUI {

std::shared_ptr<ButtonStyle> BtnKavStyle::standard()
{
    return std::make_shared<BtnKavStylesSet::Fancy>(1.0);
}

std::shared_ptr<ButtonStyle> BtnKavStyle::scale()
{
    return std::make_shared<BtnKavStylesSet::Scale>();
}

std::shared_ptr<ButtonStyle> BtnKavStyle::highlight()
{
    // The palette is read once, at this call, so a later palette change does not recolour this
    // style.
    return std::make_shared<BtnKavStylesSet::Highlight>(
        QGuiApplication::palette().color(QPalette::Highlight));
}

std::shared_ptr<ButtonStyle> BtnKavStyle::tavelune()
{
    return std::make_shared<BtnKavStylesSet::Tavelune>(1.0);
}

} // namespace MoreUI
