/*
 * Turns the widgets a content function returns into a column of rows, ties each row to the level,
 * and keeps the level's record of row positions current. Row events and usability changes only
 * queue a report; the next pass of the event loop turns them into one updateFrames() call. The
 * pointer finds its row through rowAt(), because the widget itself takes no mouse events.
 */
#include "MoreUI/ContextMenu/ContextMenuCustContainer.h"

#include "MoreUI/ContextMenu/ContextMenuCustBackground.h"
#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/ContextMenu/ContextMenuCustRowStyle.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace MoreUI {

// An empty content function gives a panel with no rows. Adding an item to the layout makes this
// widget its parent, and so its owner.
ContextMenuCustContainer::ContextMenuCustContainer(const ContextMenuCustContent &content,
    std::function<void()> dismiss, std::shared_ptr<ContextMenuCustLevel> level, double cornerRadius,
    QWidget *parent)
    : QWidget(parent)
    , m_level(std::move(level))
    , m_cornerRadius(cornerRadius)
{
    // The panel takes every pointer event and finds the row itself: while a
    // submenu is open, the pointer over this panel reaches the submenu's.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(1);
    for (QWidget *item : content ? content() : QList<QWidget *>()) {
        auto *row = qobject_cast<ContextMenuCustRow *>(item);
        if (!row) {
            if (auto *button = qobject_cast<QAbstractButton *>(item))
                row = new ContextMenuCustRowStyle::RowBody(button);
        }
        // Such a widget gets no level and no event filter, so neither the keyboard nor the pointer
        // can highlight it.
        if (!row) {
            column->addWidget(item);
            continue;
        }
        column->addWidget(row);
        row->attach(m_level, dismiss);
        row->installEventFilter(this);
        connect(row, &ContextMenuCustRow::usabilityChanged, this, &ContextMenuCustContainer::scheduleReport);
    }
}

std::vector<ContextMenuCustRow *> ContextMenuCustContainer::rows() const
{
    std::vector<ContextMenuCustRow *> found;
    for (QObject *child : children())
        if (auto *row = qobject_cast<ContextMenuCustRow *>(child))
            found.push_back(row);
    return found;
}

// Null over the padding, the 1-point gaps and widgets that are not rows.
ContextMenuCustRow *ContextMenuCustContainer::rowAt(const QPoint &pos) const
{
    for (ContextMenuCustRow *row : rows())
        if (row->isVisible() && row->geometry().contains(pos))
            return row;
    return nullptr;
}

QSize ContextMenuCustContainer::menuSize() const
{
    const QSize fitting = layout()->sizeHint();
    return { std::max(fitting.width(), minimumMenuWidth), fitting.height() };
}

void ContextMenuCustContainer::reportFrames()
{
    // Clearing the flag also cancels a queued report: its timer then finds nothing to do.
    m_reportPending = false;
    std::map<QUuid, QRectF> frames;
    // The panel reports before it is shown, when isVisible() would still be false for every row;
    // isVisibleTo() asks only whether the row itself is hidden.
    for (ContextMenuCustRow *row : rows())
        if (row->isVisibleTo(this) && row->isRowEnabled())
            frames.emplace(row->rowID(), QRectF(row->geometry()));
    m_level->updateFrames(std::move(frames));
}

void ContextMenuCustContainer::scheduleReport()
{
    if (m_reportPending)
        return;
    m_reportPending = true;
    // The zero delay lets a burst of layout events finish first, so five rows moving together
    // cause one report.
    QTimer::singleShot(0, this, [this] {
        if (m_reportPending)
            reportFrames();
    });
}

bool ContextMenuCustContainer::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        scheduleReport();
        break;
    default:
        break;
    }
    return false;
}

void ContextMenuCustContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintContextMenuCustBackground(painter, QRectF(rect()), m_cornerRadius, colorScheme(this),
        window()->testAttribute(Qt::WA_TranslucentBackground));
}

} // namespace MoreUI
