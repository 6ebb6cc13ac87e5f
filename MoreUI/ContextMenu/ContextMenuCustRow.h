#pragma once

#include <QMargins>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace MoreUI {

class ContextMenuCustLevel;

// A row of a context-menu panel: it draws the highlight of its level,
// registers what activating it does, and is hit and hovered through the
// menu's controller. The highlight may rest on a disabled row, but a
// disabled row has no frame in the level (the keyboard skips it) and does
// nothing when clicked or activated; enabled again, it works again at once.
class ContextMenuCustRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QMargins padding { 8, 4, 8, 4 };
    static constexpr double highlightRadius = 6;

    explicit ContextMenuCustRow(QWidget *parent = nullptr);
    ~ContextMenuCustRow() override;

    const QUuid &rowID() const { return m_rowID; }
    bool isHighlighted() const;
    // Whether the row can be used; a row wrapping a control follows it.
    virtual bool isRowEnabled() const { return isEnabled(); }
    std::shared_ptr<ContextMenuCustLevel> level() const { return m_level.lock(); }

    // Joins the level of the panel that shows the row; `dismiss` closes the
    // whole menu.
    void attach(const std::shared_ptr<ContextMenuCustLevel> &level, std::function<void()> dismiss);
    // The pointer came onto the row.
    virtual void pointerEntered();
    // A click on the row: nothing while it is disabled.
    void click();

signals:
    // The row became usable or unusable: its frame is to be reported again.
    void usabilityChanged();

protected:
    virtual void registerWithLevel(ContextMenuCustLevel &level) = 0;
    virtual void clicked() = 0;
    virtual void lookChanged() { update(); }

    // `action` wrapped so that it runs only while the row is enabled, telling
    // whether it ran.
    std::function<bool()> whileEnabled(std::function<void()> action);
    void dismissMenu() const;
    // Text and symbol colour: secondary while disabled, white on the
    // highlight, otherwise `normal` (none: the palette's text colour).
    QColor rowColor(std::optional<QColor> normal = std::nullopt) const;
    void paintHighlight(QPainter &painter) const;
    // Registers again or forgets the row after its enabled state changed.
    void enabledStateChanged();

    void changeEvent(QEvent *event) override;

private:
    QUuid m_rowID = QUuid::createUuid();
    std::weak_ptr<ContextMenuCustLevel> m_level;
    std::function<void()> m_dismiss;
    bool m_registeredEnabled = true;
};

} // namespace MoreUI
