/*
 * Builds the window that lists the program's shortcuts by section, each row with a title, an
 * optional second line and key caps. showShortcutsWindow reads the global hot key's chord and
 * status once and hands them to the view, whose constructor lays out all rows; the static helpers
 * decide the wording, so the visible row and its spoken text agree. RowKeys then filters the rows'
 * events and makes the list a single Tab stop with arrow keys inside it. Window size and position
 * are settled before the window is shown.
 */
#include "Tavelune/Shortcuts/ShortcutsView.h"

#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Shell/CenterWindow.h"
#include "Tavelune/Shell/GlobalShortcuts.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Localized.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace Tavelune {

namespace {

using MoreUI::localized;

// Room round a row's texts for the focus ring, taken from the page's margin
// and the gaps between rows, so that the texts stay where they are.
constexpr int ringRoomSide = 6;
constexpr int ringRoomTop = 4;

// One key cap: the text on a faint rounded plate with a hairline, at least 21 points wide.
class KeyCap final : public QLabel
{
public:
    KeyCap(const QString &text, QWidget *parent)
        : QLabel(text, parent)
    {
        // Plain text keeps a key such as "<" from being read as markup.
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        font.setWeight(QFont::Medium);
        setFont(font);
        setContentsMargins(5, 3, 5, 3);
        setMinimumWidth(21);
        // A fixed size keeps the plate tight round its text when the row has height or width to
        // spare.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Both colours are the text colour made faint, so the plate follows light and dark
        // palettes.
        QColor fill = palette().color(QPalette::WindowText);
        QColor border = fill;
        fill.setAlphaF(0.08);
        border.setAlphaF(0.12);
        painter.setBrush(fill);
        painter.setPen(QPen(border, 1));
        // Moving the edges in by half a pixel centres the one-pixel pen on whole pixels; on the
        // bare rectangle half of the line would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        // QLabel opens its own painter on this widget, and two may not be active at once.
        painter.end();
        QLabel::paintEvent(event);
    }
};

// A wrapping label at 85 percent of the usual size in the muted placeholder colour, used for
// headings, second lines and notes.
QLabel *small(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Makes one row as a single widget, so that focus, ring and spoken name cover title and keys
// together. An empty `global` means that no hot key is set; entries of other scopes ignore it.
QWidget *row(
    const ShortcutEntry &entry, const std::optional<QString> &global, bool heldElsewhere, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(ringRoomSide, ringRoomTop, ringRoomSide, ringRoomTop);
    layout->setSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(localized(entry.titleKey), widget);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    texts->addWidget(title);
    if (const auto second = ShortcutsView::secondLineKey(entry, global.has_value(), heldElsewhere))
        texts->addWidget(small(localized(*second), widget));
    // The texts take the spare width and wrap in it, while the caps keep theirs.
    layout->addLayout(texts, 1);
    // Only a global entry without a chord gets words in place of caps.
    if (entry.scope == ShortcutScope::global && !global) {
        layout->addWidget(
            small(localized(QStringLiteral("shortcuts_global_not_set")), widget), 0, Qt::AlignTop);
    } else {
        auto *caps = new QHBoxLayout;
        caps->setSpacing(4);
        for (const QString &token : ShortcutsView::keyTokens(entry, global))
            caps->addWidget(new KeyCap(token, widget));
        layout->addLayout(caps);
        // addLayout takes no alignment, so it is set afterwards; it keeps the caps level with the
        // first line when a title wraps.
        layout->setAlignment(caps, Qt::AlignTop);
    }
    widget->setAccessibleName(ShortcutsView::accessibleText(entry, global, heldElsewhere));
    // The name says the title, the line below and the keys: they are not read again.
    MoreUI::setAccessibleRole(*widget, QAccessible::ListItem, MoreUI::AccessibleChildren::folded);
    return widget;
}

// The list's rows take the focus one at a time: the row that has it is the
// list's Tab stop, the arrows, Page Up and Down, Home and End move it to
// another row, which is scrolled into view.
class RowKeys final : public QObject
{
public:
    // The view is the parent, so the filter goes when the view does.
    RowKeys(QScrollArea &view, QList<QWidget *> rows)
        : QObject(&view)
        , m_view(view)
        , m_rows(std::move(rows))
    {
        for (QWidget *row : m_rows) {
            // From the start just one row can be reached by Tab; the FocusIn branch below keeps it
            // that way.
            row->setFocusPolicy(row == m_rows.value(0) ? Qt::TabFocus : Qt::NoFocus);
            row->installEventFilter(this);
        }
    }

    // The focus policy itself records which row is the stop, so there is no separate index to keep
    // in step. Returns null for a list without rows.
    QWidget *stop() const
    {
        for (QWidget *row : m_rows)
            if (row->focusPolicy() != Qt::NoFocus)
                return row;
        return nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is installed on rows only, which makes this cast valid.
        auto *row = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::FocusIn) {
            // Runs however the focus came, by Tab, by the arrows or from code, so that Tab later
            // returns to the row last used.
            for (QWidget *other : m_rows)
                other->setFocusPolicy(other == row ? Qt::TabFocus : Qt::NoFocus);
            m_view.ensureWidgetVisible(row, 0, 20);
            return false;
        }
        // Qt sends ShortcutOverride ahead of the key press to ask whether the focused widget wants
        // the key; both go through the same decision.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto &key = static_cast<QKeyEvent &>(*event);
        const std::optional<qsizetype> to = target(m_rows.indexOf(row), key);
        if (!to)
            return false;
        // Taking the override keeps the key from the window's shortcuts.
        key.accept();
        // The override only claims the key; the move waits for the press. At either end the target
        // is the row itself: nothing moves, but the key is still consumed.
        if (event->type() == QEvent::KeyPress && *to != m_rows.indexOf(row)) {
            // Marks the focus change as made by keys, before the focus moves, so that the
            // attribute is already set when the row receives it.
            m_view.window()->setAttribute(Qt::WA_KeyboardFocusChange);
            // The reason tells the direction: Backtab towards the top, Tab towards the bottom.
            m_rows[*to]->setFocus(*to < m_rows.indexOf(row) ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        }
        return true;
    }

private:
    // The row `key` goes to from `at`; none for keys the rows leave alone.
    std::optional<qsizetype> target(qsizetype at, const QKeyEvent &key) const
    {
        // Arrows on the numeric keypad carry KeypadModifier and count as plain ones. With Ctrl,
        // Alt, Shift or Super the key is left to others.
        if (key.modifiers() & ~Qt::KeypadModifier)
            return std::nullopt;
        const qsizetype last = m_rows.size() - 1;
        // Reckons 40 points to a row: a viewport 400 high moves by 10 rows, one below 40 still by
        // 1.
        const qsizetype page = std::max<qsizetype>(1, m_view.viewport()->height() / 40);
        switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return std::max<qsizetype>(0, at - 1);
        case Qt::Key_Down:
        case Qt::Key_Right:
            return std::min(last, at + 1);
        case Qt::Key_PageUp:
            // Targets stop at the ends and do not wrap: from row 3 with a page of 10, Page Up goes
            // to row 0.
            return std::max<qsizetype>(0, at - page);
        case Qt::Key_PageDown:
            return std::min(last, at + page);
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return last;
        default:
            return std::nullopt;
        }
    }

    QScrollArea &m_view;
    QList<QWidget *> m_rows;
};

} // namespace

ShortcutsView::ShortcutsView(std::optional<QString> globalShortcut, bool globalHeldElsewhere, QWidget *parent)
    : QScrollArea(parent)
{
    auto *content = new QWidget;
    // The rows are one list, named as the window is.
    content->setAccessibleName(localized(QStringLiteral("shortcuts_window_title")));
    MoreUI::setAccessibleRole(*content, QAccessible::List);
    QList<QWidget *> rows;
    auto *layout = new QVBoxLayout(content);
    // The rows bring their own side margin, so 14 here and 6 there give the page's 20.
    layout->setContentsMargins(20 - ringRoomSide, 20, 20 - ringRoomSide, 20);
    layout->setSpacing(22);
    // What is not a row keeps the page's margin.
    const auto inset = [](QLayout *item) {
        item->setContentsMargins(ringRoomSide, 0, ringRoomSide, 0);
        return item;
    };
    bool first = true;
    for (const ShortcutSection section : { ShortcutSection::timer, ShortcutSection::audio,
             ShortcutSection::view, ShortcutSection::projects, ShortcutSection::global }) {
        const std::vector<ShortcutEntry> entries = ShortcutEntry::entries(section);
        if (entries.empty())
            continue;
        // exchange returns the old value, true just once, so the first section shown gets no
        // divider above it. Empty sections are skipped earlier and do not use that up.
        if (!std::exchange(first, false)) {
            auto *divider = new QFrame(content);
            divider->setFrameShape(QFrame::HLine);
            divider->setEnabled(false);
            MoreUI::hideFromAccessibility(*divider);
            auto *line = inset(new QHBoxLayout);
            line->addWidget(divider);
            layout->addLayout(line);
        }
        auto *block = new QVBoxLayout;
        // 4 here and the row's own 4 at the top leave 8 between heading and text.
        block->setSpacing(8 - ringRoomTop);
        auto *header = small(localized(titleKey(section)).toUpper(), content);
        QFont headerFont = header->font();
        headerFont.setWeight(QFont::DemiBold);
        headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        header->setFont(headerFont);
        // The heading is shown in capitals; assistive tools get it in its normal case.
        header->setAccessibleName(localized(titleKey(section)));
        MoreUI::setAccessibleRole(*header, QAccessible::Heading);
        QLayout *headerLine = inset(new QHBoxLayout);
        headerLine->addWidget(header);
        block->addLayout(headerLine);
        auto *rowLayout = new QVBoxLayout;
        // Two neighbouring rows add 4 each, below and above, so 4 more makes 12 between their
        // texts. Changing ringRoomTop keeps that sum.
        rowLayout->setSpacing(12 - 2 * ringRoomTop);
        for (const ShortcutEntry &entry : entries) {
            QWidget *made = row(entry, globalShortcut, globalHeldElsewhere, content);
            rowLayout->addWidget(made);
            rows << made;
        }
        block->addLayout(rowLayout);
        layout->addLayout(block);
    }
    QLayout *note = inset(new QHBoxLayout);
    note->addWidget(small(localized(QStringLiteral("shortcuts_bare_keys_note")), content));
    layout->addLayout(note);
    // Takes up spare height, so the sections stay together at the top of a tall window.
    layout->addStretch(1);
    // The scroll area takes ownership of the content, which has had no parent until now.
    setWidget(content);
    // The content follows the width of the viewport, so long texts wrap and no sideways scrolling
    // is needed.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows hold the focus, not the area round them.
    setFocusPolicy(Qt::NoFocus);
    m_rows = new RowKeys(*this, rows);
    MoreUI::KeyboardControls::attach(*this);
}

QWidget *ShortcutsView::rowStop() const
{
    // RowKeys is known only in this file, hence the cast; the constructor puts nothing else into
    // m_rows.
    return static_cast<const RowKeys *>(m_rows)->stop();
}

void ShortcutsView::showEvent(QShowEvent *event)
{
    // A view shown again keeps the focus it had; rowStop is null when there are no rows.
    QScrollArea::showEvent(event);
    // The list takes the focus as the window opens, so a screen reader reads a row.
    if (!focusWidget())
        if (QWidget *row = rowStop())
            row->setFocus(Qt::OtherFocusReason);
}

// Splits a chord's display text into caps. "Super+Shift+T" loses "Super+" in the first pass and
// "Shift+" in the second, giving Super, Shift, T; the outer loop lets modifiers come in any order.
// A global entry without a chord gives an empty list.
QStringList ShortcutsView::keyTokens(const ShortcutEntry &entry, const std::optional<QString> &globalShortcut)
{
    if (entry.scope != ShortcutScope::global)
        return entry.keyCaps();
    if (!globalShortcut)
        return {};
    QStringList tokens;
    QString rest = *globalShortcut;
    bool found = true;
    while (found) {
        found = false;
        for (const char *modifier : { "Ctrl+", "Alt+", "Shift+", "Super+" }) {
            const QLatin1StringView prefix(modifier);
            // Something must remain after the prefix. In "Ctrl++" the prefix comes off once and
            // leaves "+" as the key, which splitting at each plus would lose.
            if (rest.startsWith(prefix) && rest.size() > prefix.size()) {
                tokens << rest.left(prefix.size() - 1);
                rest = rest.mid(prefix.size());
                found = true;
            }
        }
    }
    if (!rest.isEmpty())
        tokens << rest;
    return tokens;
}

// Returns the key of the text below the title, not the text. The first match wins: an entry's own
// explanation comes before any remark on its scope, and "not set" comes before "held elsewhere".
std::optional<QString> ShortcutsView::secondLineKey(
    const ShortcutEntry &entry, bool globalIsSet, bool globalHeldElsewhere)
{
    if (entry.explanationKey)
        return entry.explanationKey;
    if (entry.scope == ShortcutScope::window)
        return QStringLiteral("shortcuts_scope_window");
    if (entry.scope == ShortcutScope::global && !globalIsSet)
        return QStringLiteral("shortcuts_global_hint");
    if (entry.scope == ShortcutScope::global && globalHeldElsewhere)
        return QStringLiteral("shortcuts_global_taken");
    return std::nullopt;
}

// Makes the same choices as row(), joined as title, second line, keys: "Title, Ctrl Shift L" for
// an entry without a second line.
QString ShortcutsView::accessibleText(
    const ShortcutEntry &entry, const std::optional<QString> &globalShortcut, bool globalHeldElsewhere)
{
    QStringList parts { localized(entry.titleKey) };
    if (const auto second = secondLineKey(entry, globalShortcut.has_value(), globalHeldElsewhere))
        parts << localized(*second);
    if (entry.scope == ShortcutScope::global && !globalShortcut)
        parts << localized(QStringLiteral("shortcuts_global_not_set"));
    else
        parts << keyTokens(entry, globalShortcut).join(u' ');
    return parts.join(QStringLiteral(", "));
}

int ShortcutsView::windowHeight(int contentHeight)
{
    // Content taller than the maximum scrolls inside the window.
    return std::clamp(contentHeight, minimumHeight, maximumHeight);
}

SingletonWindow &shortcutsWindow()
{
    // Created on first use and kept until the program ends.
    static auto *slot = new SingletonWindow(QStringLiteral("Shortcuts"), true);
    return *slot;
}

void showShortcutsWindow()
{
    SingletonWindow &slot = shortcutsWindow();
    // A window already open is only raised and keeps the chord and status it was built with.
    if (slot.raiseExisting())
        return;
    GlobalShortcuts &shortcuts = GlobalShortcuts::shared();
    const QKeySequence chord = shortcuts.shortcut(QString::fromLatin1(GlobalShortcuts::toggleMainWindow));
    std::optional<QString> global;
    // An empty chord leaves `global` unset, which the view shows as a hot key that is not set.
    if (!chord.isEmpty())
        global = GlobalShortcuts::displayText(chord);
    const bool heldElsewhere = shortcuts.status(QString::fromLatin1(GlobalShortcuts::toggleMainWindow))
        == GlobalShortcuts::Status::taken;
    auto *window = new ShortcutsView(global, heldElsewhere);
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing the window deletes it, so the next call builds a new one from the current chord.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("ShortcutsWindow"));
    window->setWindowTitle(localized(QStringLiteral("shortcuts_window_title")));
    // Measured once, before the window opens.
    const int height = window->widget()->layout()->totalHeightForWidth(ShortcutsView::width);
    window->resize(ShortcutsView::width,
        ShortcutsView::windowHeight(height > 0 ? height : window->widget()->sizeHint().height()));
    slot.attach(window);
    // Centred after the resize, as the position depends on the size, and before show, so the
    // window does not jump.
    centerWindow(*window, 0, 0);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace Tavelune
