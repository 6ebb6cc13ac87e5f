/*
 * Holds the one table of shortcuts and the views made from it. The table is built on first use and
 * then stays unchanged, which lets the index by id point straight into it, while the list for a
 * section is made of copies. From a row, one method builds the key sequence that an action can
 * take and another the labels to show for the same keys, so both follow a change to the row.
 */
#include "Tavelune/Shell/ShortcutEntry.h"

#include "MoreUI/Localization/Localized.h"

namespace Tavelune {

namespace {

using Id = ShortcutID;
using Section = ShortcutSection;
using Scope = ShortcutScope;

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
// Qt's Control modifier is the Ctrl key here, as the cap written for it in keyCaps() shows.
constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

// Builds one entry from literals. The title and explanation are stored as the text keys they are,
// without a lookup, and a null explanation stays absent instead of becoming an empty string.
ShortcutEntry row(Id id, Section section, const char *title, const char *explanation,
    std::vector<Qt::Key> keys, Qt::KeyboardModifiers modifiers, Scope scope)
{
    return { id, section, QString::fromLatin1(title),
        explanation ? std::optional(QString::fromLatin1(explanation)) : std::nullopt, std::move(keys),
        modifiers, scope };
}

// Row order matters: all() exposes it and entries() keeps it within a section. Keys may repeat
// across scopes, as Alt+Left does for audioBack15 in the menu scope and projectChipLeft in the
// focused one, so a key alone does not identify a row. Ids have to be unique, since the index
// holds one row for each.
std::vector<ShortcutEntry> makeTable()
{
    return {
        row(Id::timerStartPause, Section::timer, "shortcuts_timer_start_pause_title",
            "shortcuts_timer_start_pause_explanation", { Qt::Key_Space }, none, Scope::menu),
        row(Id::timerStop, Section::timer, "menu_timer_stop", "shortcuts_timer_stop_explanation",
            { Qt::Key_S }, none, Scope::menu),
        row(Id::timerRestart, Section::timer, "menu_timer_restart", "shortcuts_timer_restart_explanation",
            { Qt::Key_R }, command, Scope::menu),
        row(Id::timerModeSwitch, Section::timer, "shortcuts_timer_mode_switch_title",
            "shortcuts_timer_mode_switch_explanation", { Qt::Key_F }, none, Scope::menu),
        row(Id::timerPlus5, Section::timer, "shortcuts_timer_plus5_title", "shortcuts_timer_step_explanation",
            { Qt::Key_Up }, none, Scope::menu),
        row(Id::timerMinus5, Section::timer, "shortcuts_timer_minus5_title", nullptr, { Qt::Key_Down }, none,
            Scope::menu),
        row(Id::timerPlus5Window, Section::timer, "shortcuts_timer_plus5_title", nullptr, { Qt::Key_Right },
            none, Scope::window),
        row(Id::timerMinus5Window, Section::timer, "shortcuts_timer_minus5_title", nullptr, { Qt::Key_Left },
            none, Scope::window),
        row(Id::timerHideWindow, Section::timer, "shortcuts_timer_hide_window_title",
            "shortcuts_timer_hide_window_explanation", { Qt::Key_Escape }, none, Scope::window),
        row(Id::audioLoFiPlayPause, Section::audio, "shortcuts_audio_lofi_title",
            "shortcuts_audio_lofi_explanation", { Qt::Key_L }, none, Scope::menu),
        row(Id::audioPrevTrack, Section::audio, "shortcuts_audio_prev_track_title", nullptr, { Qt::Key_Left },
            command, Scope::menu),
        row(Id::audioNextTrack, Section::audio, "shortcuts_audio_next_track_title", nullptr,
            { Qt::Key_Right }, command, Scope::menu),
        row(Id::audioPlaylist, Section::audio, "menu_audio_playlist", nullptr, { Qt::Key_L }, command | shift,
            Scope::menu),
        row(Id::audioFavorite, Section::audio, "shortcuts_audio_favorite_title",
            "shortcuts_audio_favorite_explanation", { Qt::Key_F }, option | command, Scope::menu),
        row(Id::audioBack15, Section::audio, "shortcuts_audio_back_15_title", nullptr, { Qt::Key_Left },
            option, Scope::menu),
        row(Id::audioForward15, Section::audio, "shortcuts_audio_forward_15_title", nullptr,
            { Qt::Key_Right }, option, Scope::menu),
        row(Id::audioFromStart, Section::audio, "shortcuts_audio_from_start_title", nullptr, { Qt::Key_0 },
            none, Scope::menu),
        row(Id::audioFaster, Section::audio, "menu_audio_faster", nullptr, { Qt::Key_Period }, shift,
            Scope::menu),
        row(Id::audioSlower, Section::audio, "menu_audio_slower", nullptr, { Qt::Key_Comma }, shift,
            Scope::menu),
        row(Id::audioSounds, Section::audio, "shortcuts_audio_sounds_title",
            "shortcuts_audio_sounds_explanation", { Qt::Key_N }, none, Scope::menu),
        row(Id::audioMute, Section::audio, "shortcuts_audio_mute_title", "shortcuts_audio_mute_explanation",
            { Qt::Key_M }, none, Scope::menu),
        row(Id::viewLoFi, Section::view, "menu_view_lofi", "shortcuts_view_page_explanation", { Qt::Key_1 },
            none, Scope::menu),
        row(Id::viewSounds, Section::view, "shortcuts_view_sounds_title", nullptr, { Qt::Key_2 }, none,
            Scope::menu),
        row(Id::viewStats, Section::view, "menu_view_stats", nullptr, { Qt::Key_3 }, none, Scope::menu),
        row(Id::projectChipLeft, Section::projects, "shortcuts_project_chip_left_title",
            "shortcuts_project_chip_explanation", { Qt::Key_Left }, option, Scope::focused),
        row(Id::projectChipRight, Section::projects, "shortcuts_project_chip_right_title",
            "shortcuts_project_chip_explanation", { Qt::Key_Right }, option, Scope::focused),
        row(Id::projectUp, Section::projects, "shortcuts_project_up_title",
            "shortcuts_project_row_explanation", { Qt::Key_Up }, option, Scope::focused),
        row(Id::projectDown, Section::projects, "shortcuts_project_down_title",
            "shortcuts_project_row_explanation", { Qt::Key_Down }, option, Scope::focused),
        row(Id::globalToggleWindow, Section::global, "prefs_shortcut_togglewindow_title", nullptr, {}, none,
            Scope::global),
    };
}

// Gives the label for one key without its modifiers. Arrows and a few others get fixed symbols or
// short names, and the space bar's word is looked up at each call.
QString keyCap(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Space:
        return MoreUI::localized(QStringLiteral("shortcuts_key_space"));
    case Qt::Key_Up:
        return QStringLiteral("↑");
    case Qt::Key_Down:
        return QStringLiteral("↓");
    case Qt::Key_Left:
        return QStringLiteral("←");
    case Qt::Key_Right:
        return QStringLiteral("→");
    case Qt::Key_Escape:
        return QStringLiteral("Esc");
    case Qt::Key_Return:
        return QStringLiteral("↩");
    case Qt::Key_Tab:
        return QStringLiteral("⇥");
    default:
        // Other keys take Qt's own name in capitals: Key_L gives "L" and Key_Period gives ".".
        return QKeySequence(key).toString(QKeySequence::NativeText).toUpper();
    }
}

} // namespace

const std::vector<ShortcutEntry> &ShortcutEntry::all()
{
    // Made once, at the first call; the entries keep their addresses from then on, which byID()
    // relies on.
    static const std::vector<ShortcutEntry> table = makeTable();
    return table;
}

const std::map<ShortcutID, const ShortcutEntry *> &ShortcutEntry::byID()
{
    // Calling all() in here completes the table before the index, so the pointers have their
    // targets from the start and the table is destroyed after the index.
    static const std::map<ShortcutID, const ShortcutEntry *> index = [] {
        std::map<ShortcutID, const ShortcutEntry *> made;
        // The loop variable must stay a reference: a copy's address would dangle after its turn.
        // If an id came twice, emplace would keep the earlier row.
        for (const ShortcutEntry &entry : all())
            made.emplace(entry.id, &entry);
        return made;
    }();
    return index;
}

// Walks the whole table and copies the matching rows in table order; a section without rows gives
// an empty list.
std::vector<ShortcutEntry> ShortcutEntry::entries(ShortcutSection section)
{
    std::vector<ShortcutEntry> found;
    for (const ShortcutEntry &entry : all()) {
        if (entry.section == section)
            found.push_back(entry);
    }
    return found;
}

QKeySequence ShortcutEntry::keySequence() const
{
    // globalToggleWindow has no keys in the table, so its sequence is empty; front() on its empty
    // list would be undefined.
    if (keys.empty())
        return {};
    // Only the first key counts here, joined with the modifiers into a single chord: audioPlaylist
    // becomes Ctrl+Shift+L.
    return QKeySequence(QKeyCombination(modifiers, keys.front()));
}

QStringList ShortcutEntry::keyCaps() const
{
    // Modifiers come first, in the fixed order Ctrl, Alt, Shift, Super, however the row combined
    // them. The row for audioFavorite says option | command with Key_F and yields "Ctrl", "Alt",
    // "F".
    QStringList caps;
    if (modifiers & Qt::ControlModifier)
        caps << QStringLiteral("Ctrl");
    if (modifiers & Qt::AltModifier)
        caps << QStringLiteral("Alt");
    if (modifiers & Qt::ShiftModifier)
        caps << QStringLiteral("Shift");
    if (modifiers & Qt::MetaModifier)
        caps << QStringLiteral("Super");
    // Each key of the row gets a cap, unlike in keySequence(), which stops at the first. A row
    // with neither modifiers nor keys gives an empty list.
    for (Qt::Key key : keys)
        caps << keyCap(key);
    return caps;
}

} // namespace Tavelune
