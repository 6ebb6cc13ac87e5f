#pragma once

#include <QProxyStyle>

namespace Tavelune {

// The style of every window of the program: the desktop's own, except that
// disabled texts are drawn in the palette's disabled colour without the
// etched shadow, which made them look bolder than the enabled ones, and that
// message boxes show the program's symbols (a warning triangle, an
// information circle) in place of the style's fallback pictures, with no
// pictures on dialog buttons. A push button whose label has no picture keeps
// the side room the picture took, as the style's padding. Menus underline no
// mnemonic letters, as the program's own items have none.
class ProgramStyle final : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
        QStyleHintReturn *returnData = nullptr) const override;
    QSize sizeFromContents(
        ContentsType type, const QStyleOption *option, const QSize &contents, const QWidget *widget) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
};

// Gives the application the program's style and sets every window's text in
// the program's text face at the platform's size, as the panel's is.
void applyProgramLook();

} // namespace Tavelune
