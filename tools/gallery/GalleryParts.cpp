/*
 * Gives the gallery pages their common look. A page starts from schemeColumn, which colours and
 * titles an empty column by way of schemePalette and heading, and then adds further headings and
 * rows to that column's layout. The widgets are returned without a parent, so nothing owns them
 * until a layout takes them in.
 */
#include "tools/gallery/GalleryParts.h"

#include "MoreUI/Controls/Space.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"

#include <QBoxLayout>
#include <QLabel>

namespace MoreUI {

QPalette schemePalette(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    // QPalette works out the remaining roles from this button colour; the calls below then fix the
    // four that must be exact.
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
    // The trailing space takes the spare width, so the widgets stay at the left.
    layout->addWidget(new Space(SpaceDirection::h));
    return line;
}

QWidget *schemeColumn(ColorScheme scheme)
{
    auto *column = new QWidget;
    column->setPalette(schemePalette(scheme));
    // Without this a child widget lets its parent's background show through, and the scheme's
    // window colour would not be painted.
    column->setAutoFillBackground(true);
    setColorScheme(column, scheme);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    auto *title = heading(scheme == ColorScheme::dark ? localized(QStringLiteral("moreui_gallery_dark"))
                                                      : localized(QStringLiteral("moreui_gallery_light")));
    title->setFont(Fonts::text(14, QFont::Bold));
    layout->addWidget(title);
    return column;
}

} // namespace MoreUI
