#pragma once

#include "Tavelune/Shell/ShortcutID.h"
#include "Tavelune/Shell/ShortcutScope.h"
#include "Tavelune/Shell/ShortcutSection.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace Tavelune {

// One row of the program's constant shortcut table. Keys are Qt keys; the
// menus' command modifier is Ctrl and their option modifier Alt. The global
// hot key has no key here: the user records it.
struct ShortcutEntry
{
    ShortcutID id = ShortcutID::timerStartPause;
    ShortcutSection section = ShortcutSection::timer;
    QString titleKey;
    std::optional<QString> explanationKey;
    std::vector<Qt::Key> keys;
    Qt::KeyboardModifiers modifiers;
    ShortcutScope scope = ShortcutScope::menu;

    // The whole table, in its order; built once.
    static const std::vector<ShortcutEntry> &all();
    static const std::map<ShortcutID, const ShortcutEntry *> &byID();
    static const ShortcutEntry &of(ShortcutID id) { return *byID().at(id); }
    static std::vector<ShortcutEntry> entries(ShortcutSection section);

    // The first key with the modifiers, as a menu item's shortcut.
    QKeySequence keySequence() const;
    // What the key caps read: the modifiers in the order Ctrl, Alt, Shift,
    // Super, then one text per key.
    QStringList keyCaps() const;
};

} // namespace Tavelune
