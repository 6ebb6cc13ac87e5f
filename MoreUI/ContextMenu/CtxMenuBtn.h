#pragma once

#include "MoreUI/ContextMenu/ContextMenuCustRow.h"
#include "MoreUI/ContextMenu/CtxMenuIcon.h"
#include "MoreUI/Localization/Localized.h"

#include <QKeySequence>

namespace MoreUI {

// An action row: an icon, its text (shortened in the middle when it does
// not fit) and, at the right end, the shortcut it shows (display only, in
// the desktop's form, "Ctrl+Shift+K"), dimmed when the shortcut is not
// available. A click or activation runs the action, then the menu closes.
class CtxMenuBtn final : public ContextMenuCustRow
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    CtxMenuBtn(const QIcon &img, LocalizedStringKey lbl, std::optional<QColor> color,
        std::optional<QKeySequence> hotkey, bool hotkeyEnabled, Action action, QWidget *parent = nullptr);
    CtxMenuBtn(const QString &sfImg, LocalizedStringKey lbl, std::optional<QColor> color,
        std::optional<QKeySequence> hotkey, bool hotkeyEnabled, Action action, QWidget *parent = nullptr);

    QString text() const { return m_lbl.localized(); }
    // What the row shows for its shortcut; empty without one.
    QString hotkeyText() const;
    // The text as drawn in the current width.
    QString shownText() const;

    QSize sizeHint() const override;

protected:
    void registerWithLevel(ContextMenuCustLevel &level) override;
    void clicked() override;
    void paintEvent(QPaintEvent *event) override;

private:
    CtxMenuBtn(CtxMenuIcon icon, LocalizedStringKey lbl, std::optional<QColor> color,
        std::optional<QKeySequence> hotkey, bool hotkeyEnabled, Action action, QWidget *parent);
    QFont hotkeyFont() const;
    double textWidth() const;

    Action m_action;
    CtxMenuIcon m_icon;
    LocalizedStringKey m_lbl;
    std::optional<QColor> m_color;
    std::optional<QKeySequence> m_hotkey;
    bool m_hotkeyEnabled;
};

} // namespace MoreUI
