#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

class QAction;

namespace Tavelune {

// A project as a menu item: its title as plain text beside a dot of its colour.
class ProjectMenuItemLabel final
{
public:
    static constexpr double menuDotDiameter = 8;
    // The square the menu icon is drawn in: the dot sits at its right edge,
    // leaving the left for the tick of a chosen item with a gap between them.
    static constexpr int menuIconSize = 20;

    ProjectMenuItemLabel() = delete;

    // The title and dot on `action`, which shows its icon even where menus hide icons.
    static void apply(QAction &action, const QString &title, const std::optional<QString> &hex);

    // A title as a menu or action text: "&" doubled, so it neither vanishes
    // nor becomes a shortcut.
    static QString menuText(const QString &title);

    // A filled circle of the project colour of `hex` (the Free Flow grey when
    // absent or unreadable), `diameter` logical pixels across at `dpr`. Drawn
    // once per hex text as written, diameter and pixel ratio, then the same
    // pixmap is handed out for the rest of the run. Main thread.
    static QPixmap colorDotImage(const std::optional<QString> &hex, double diameter, qreal dpr);
    // The cache key of a dot: the hex text, "@" and the diameter with its fraction ("8.0").
    static QString colorDotKey(const std::optional<QString> &hex, double diameter);

    // The menu icon of `hex`, at the pixel ratios of the screens in use.
    static QIcon menuIcon(const std::optional<QString> &hex);
};

} // namespace Tavelune
