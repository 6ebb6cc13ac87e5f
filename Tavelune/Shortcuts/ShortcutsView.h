#pragma once

#include "Tavelune/Shell/ShortcutEntry.h"

#include <QScrollArea>

#include <optional>

namespace Tavelune {

class SingletonWindow;

// The read-only list of every keyboard shortcut, by section, with the keys
// drawn as small caps; the global show/hide chord as the user set it (with a
// note when another program holds it), or a note that none is set. Scrolls
// when taller than its window. Read as one list of items, each row one item
// that says its title, line and keys; the rows take the focus, one Tab stop,
// walked by the arrows, and the first one has it as the window opens.
class ShortcutsView final : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int width = 500;
    static constexpr int minimumHeight = 240;
    static constexpr int maximumHeight = 620;

    // `globalShortcut`: the chord's display text, e.g. "Super+Shift+T", or none;
    // `globalHeldElsewhere`: another program holds that chord.
    explicit ShortcutsView(
        std::optional<QString> globalShortcut, bool globalHeldElsewhere = false, QWidget *parent = nullptr);

    // The caps of a row: the entry's own, or for the global entry the chord's
    // leading modifiers one each and the rest as one (none when no chord is set).
    static QStringList keyTokens(const ShortcutEntry &entry, const std::optional<QString> &globalShortcut);
    // The second line of a row, as a string-table key, or none.
    static std::optional<QString> secondLineKey(
        const ShortcutEntry &entry, bool globalIsSet, bool globalHeldElsewhere = false);
    // What a screen reader reads for a row: title, second line, keys.
    static QString accessibleText(const ShortcutEntry &entry, const std::optional<QString> &globalShortcut,
        bool globalHeldElsewhere = false);
    // The window height for content of `contentHeight`.
    static int windowHeight(int contentHeight);

    // The row that Tab reaches the list at.
    QWidget *rowStop() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QObject *m_rows = nullptr; // the rows' keys
};

// The one shortcuts window; Escape closes it.
SingletonWindow &shortcutsWindow();
void showShortcutsWindow();

} // namespace Tavelune
