#include "Tavelune/Shell/ProgramLook.h"

#include "MoreUI/Painting/Fonts.h"

#include <QApplication>

namespace Tavelune {

int ProgramStyle::styleHint(
    StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    if (hint == SH_EtchDisabledText)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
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
