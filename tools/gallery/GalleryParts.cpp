#include "tools/gallery/GalleryParts.h"

#include "MoreUI/Controls/Space.h"
#include "MoreUI/Painting/Fonts.h"

#include <QBoxLayout>
#include <QLabel>

namespace MoreUI {

QPalette schemePalette(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    QPalette palette(dark ? QColor(30, 30, 32) : QColor(246, 246, 246));
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 32) : QColor(246, 246, 246));
    palette.setColor(QPalette::WindowText, dark ? QColor(235, 235, 240) : QColor(20, 20, 22));
    palette.setColor(QPalette::ButtonText, dark ? QColor(235, 235, 240) : QColor(20, 20, 22));
    palette.setColor(QPalette::Button, dark ? QColor(30, 30, 32) : QColor(246, 246, 246));
    return palette;
}

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(Fonts::text(11, QFont::DemiBold));
    return label;
}

QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addWidget(new Space(SpaceDirection::h));
    return line;
}

} // namespace MoreUI
