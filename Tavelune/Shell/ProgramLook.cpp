#include "Tavelune/Shell/ProgramLook.h"

#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QApplication>
#include <QMenu>
#include <QStyleOption>
#include <QWidget>

namespace Tavelune {

int ProgramStyle::styleHint(
    StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    if (hint == SH_EtchDisabledText || hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    // Menus underline no letters, as the program's own items have none to
    // underline; Qt's items (a text field's Undo, Copy...) keep their keys.
    if (hint == SH_UnderlineShortcut && qobject_cast<const QMenu *>(widget))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize ProgramStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &contents, const QWidget *widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    // A label without a picture keeps, on each side, half the room the picture
    // and its gap would take, which is all the side padding the style gives.
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (type == CT_PushButton && button && button->icon.isNull() && !button->text.isEmpty())
        size.rwidth() += button->iconSize.width() + 4;
    return size;
}

QIcon ProgramStyle::standardIcon(
    StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    switch (standardIcon) {
    case SP_MessageBoxWarning:
        return MoreUI::SymbolIcons::icon(
            QStringLiteral("exclamationmark.triangle"), MoreUI::SystemColors::yellow());
    case SP_MessageBoxCritical:
        return MoreUI::SymbolIcons::icon(
            QStringLiteral("exclamationmark.triangle"), MoreUI::SystemColors::red());
    case SP_MessageBoxInformation:
    case SP_MessageBoxQuestion:
        return MoreUI::SymbolIcons::icon(QStringLiteral("info.circle"),
            (widget ? widget->palette() : QApplication::palette()).color(QPalette::WindowText));
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}

void applyProgramLook()
{
    if (!qobject_cast<ProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
    const QFont platform = QApplication::font();
    QFont font = MoreUI::Fonts::text(platform.pointSizeF());
    QApplication::setFont(font);
}

} // namespace Tavelune
