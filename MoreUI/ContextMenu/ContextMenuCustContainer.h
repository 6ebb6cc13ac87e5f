#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace MoreUI {

class ContextMenuCustLevel;
class ContextMenuCustRow;

// What a context menu shows: its rows, made anew each time the panel opens.
// Buttons become rows (ContextMenuCustRowStyle); rows of the menu kinds
// stay as they are; anything else is shown between them as it is.
using ContextMenuCustContent = std::function<QList<QWidget *>()>;

// The content of one context-menu panel: the rows in a column 1 point apart
// inside 6 points of padding, on the panel's glass. It hands the rows their
// level and the dismiss action, and reports their frames (its own
// coordinates) to the level whenever they move, resize, show, hide or
// change between usable and unusable.
class ContextMenuCustContainer final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int inset = 6;
    static constexpr int minimumMenuWidth = 160;

    ContextMenuCustContainer(const ContextMenuCustContent &content, std::function<void()> dismiss,
        std::shared_ptr<ContextMenuCustLevel> level, double cornerRadius, QWidget *parent = nullptr);

    const std::shared_ptr<ContextMenuCustLevel> &level() const { return m_level; }
    double cornerRadius() const { return m_cornerRadius; }
    std::vector<ContextMenuCustRow *> rows() const;
    ContextMenuCustRow *rowAt(const QPoint &pos) const;
    // The fitting size, at least 160 points wide.
    QSize menuSize() const;
    // Hands the enabled rows' current frames to the level at once.
    void reportFrames();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleReport();

    std::shared_ptr<ContextMenuCustLevel> m_level;
    double m_cornerRadius;
    bool m_reportPending = false;
};

} // namespace MoreUI
