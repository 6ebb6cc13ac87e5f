/*
 * Builds a red, centred label that is a child of the given view and is kept to its size.
 */
#include "MoreUI/Helpers/ArgumentErrorLabel.h"

#include "MoreUI/Helpers/ParentSizedLayer.h"
#include "MoreUI/Painting/Fonts.h"

#include <QLabel>

namespace MoreUI {

QLabel *argumentErrorLabel(QWidget *view, const QString &text, bool onTop)
{
    auto *label = new QLabel(text, view);
    // Markup characters in the message show as typed.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::text(25));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    // Clicks go through to what lies beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    followParentRect(label, onTop);
    return label;
}

} // namespace MoreUI
