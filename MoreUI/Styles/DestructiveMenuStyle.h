#pragma once

#include <QProxyStyle>

class QAction;
class QMenu;

namespace MoreUI {

// The look of a menu with destructive items (a Delete, say): such an item's
// text is drawn in the system red while it is enabled and not highlighted.
// Highlighted it reads as every other item does, and disabled it is dimmed as
// they are. Everything else is drawn as the application's style draws it.
class DestructiveMenuStyle final : public QProxyStyle
{
    Q_OBJECT
public:
    // Marks `action` of `menu` destructive and gives `menu` this style, once;
    // the style goes with the menu.
    static void markDestructive(QMenu &menu, QAction &action);
    static bool isDestructive(const QAction &action);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;
    // The application's style answers, so the menu behaves as the others do.
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
        QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace MoreUI
