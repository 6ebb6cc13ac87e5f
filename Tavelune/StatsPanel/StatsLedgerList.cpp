/*
 * Paints the ledger's rows at one fixed height, so that painting, hit testing and accessibility
 * all get from a row's index to its place by the same arithmetic. The hovered session is
 * remembered by its id and decides which row is shaded more strongly and shows the actions button.
 * Mouse, context menu and keyboard all end in openMenu(), whose entries change a session through
 * the projects model and then mark the statistics data as changed. Live rows take no hover, menu
 * or activation.
 */
#include "Tavelune/StatsPanel/StatsLedgerList.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/StatsPanel/ProjectChoicePickers.h"
#include "Tavelune/StatsPanel/StatsElementKeys.h"
#include "Tavelune/StatsPanel/StatsPanelViewModel.h"

#include "MoreUI/Helpers/MenuPopup.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "MoreUI/Styles/DestructiveMenuStyle.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace Tavelune {

namespace L = StatsLedgerLayout;

StatsLedgerList::StatsLedgerList(StatsPanelViewModel &model, ProjectsModel &projects, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_projects(projects)
{
    StatsAccessibleElements::installFactory();
    // The list is passed twice, as the widget whose events are filtered and as the source of its
    // accessible elements. The key handler becomes a child of the list, so Qt deletes it along
    // with the list.
    m_keys = new StatsElementKeys(*this, *this);
    setAccessibleName(MoreUI::localized(QStringLiteral("stats_a11y_session_list")));
    // Without tracking, move events would arrive only while a button is held, and rows would not
    // react to hovering.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // update() only schedules a repaint, so the palette is read later in paintEvent() and not
    // while the signal is being delivered.
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    connect(&MoreUI::AccessibilityFlags::shared(), &MoreUI::AccessibilityFlags::changed, this,
        qOverload<>(&QWidget::update));
}

void StatsLedgerList::setRows(const QList<StatsLedgerRow> &rows)
{
    if (rows == m_rows)
        return;
    m_rows = rows;
    // This has to follow the assignment, as rowAt() checks against the current rows. The hover
    // belongs to a session and not to a position, so it is dropped only when the pointer is over
    // no row at all; otherwise the next mouse move settles it.
    if (m_hovered && !rowAt(mapFromGlobal(QCursor::pos())))
        m_hovered.reset();
    setFixedHeight(sizeHint().height());
    updateGeometry();
    update();
}

QSize StatsLedgerList::sizeHint() const
{
    return { 392, int(std::ceil(L::rowHeight * m_rows.size())) };
}

StatsLedgerRow StatsLedgerList::shownRow(int index) const
{
    StatsLedgerRow row = m_rows.at(index);
    // The flag is set on a copy, which keeps hover state out of m_rows and out of the comparison
    // in setRows(). An empty m_hovered equals no id, so without a hover no row gets the button.
    row.reservesActionsSlot = !row.live && m_hovered == row.session.id;
    return row;
}

QRectF StatsLedgerList::rowRect(int index) const
{
    return { 0, index * L::rowHeight, qreal(width()), L::rowHeight };
}

QRectF StatsLedgerList::actionsButtonRect(int index) const
{
    const QRectF row = rowRect(index);
    return { row.right() - horizontalPadding - actionsButtonSize.width(),
        row.center().y() - actionsButtonSize.height() / 2, actionsButtonSize.width(),
        actionsButtonSize.height() };
}

std::optional<int> StatsLedgerList::rowAt(const QPointF &point) const
{
    // A negative y must be turned away before the division: int() cuts towards zero, so -5 would
    // otherwise land in row 0. A y of 43.9 is row 1, and 44 is row 2.
    if (point.x() < 0 || point.x() >= width() || point.y() < 0)
        return std::nullopt;
    const int index = int(point.y() / L::rowHeight);
    if (index >= m_rows.size())
        return std::nullopt;
    return index;
}

std::optional<qreal> StatsLedgerList::backgroundOpacity(int index) const
{
    const StatsLedgerRow &row = m_rows.at(index);
    if (row.live)
        return std::nullopt;
    // Hovering is tested before striping, so an odd row under the pointer gets the stronger shade
    // and not both.
    if (m_hovered == row.session.id)
        return 0.09;
    if (index % 2 == 1)
        return 0.045;
    return std::nullopt;
}

void StatsLedgerList::paintEvent(QPaintEvent *event)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const bool contrast = MoreUI::AccessibilityFlags::shared().increasedContrast();
    QPainter p(this);
    // Only rows touching the area to repaint are drawn: from 50 to 100 these are rows 2 to 4.
    // Without rows, last is -1 and the loop does not run.
    const int first = std::max(0, int(event->rect().top() / L::rowHeight));
    const int last = std::min(int(m_rows.size()) - 1, int(event->rect().bottom() / L::rowHeight));
    for (int i = first; i <= last; ++i) {
        const QRectF rect = rowRect(i);
        if (const std::optional<qreal> shade = backgroundOpacity(i)) {
            QColor fill = palette.textPrimary;
            fill.setAlphaF(float(*shade));
            p.fillRect(rect, fill);
        }
        const StatsLedgerRow row = shownRow(i);
        row.paint(p, rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0), palette);
        if (!row.reservesActionsSlot)
            continue;
        // The actions button: an ellipsis in a circle.
        QColor ink = palette.textSecondary;
        if (!m_buttonHovered)
            ink.setAlphaF(ink.alphaF() * (contrast ? 0.85f : 0.55f));
        const QRectF button = actionsButtonRect(i);
        const qreal radius = 5.5;
        const QPointF centre = button.center();
        // Saving and restoring keeps the antialiasing, pen and brush of the button from reaching
        // the rows painted after it.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, radius, radius);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        for (int dot = -1; dot <= 1; ++dot)
            p.drawEllipse(centre + QPointF(dot * 2.6, 0), 0.8, 0.8);
        p.restore();
    }
}

void StatsLedgerList::setHovered(const std::optional<QUuid> &id)
{
    if (id == m_hovered)
        return;
    m_hovered = id;
    update();
}

void StatsLedgerList::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<int> index = rowAt(event->position());
    // A live row counts as no row here, so moving onto it clears the hover and the button state.
    const bool recorded = index && !m_rows.at(*index).live;
    setHovered(recorded ? std::optional(m_rows.at(*index).session.id) : std::nullopt);
    const bool onButton = recorded && actionsButtonRect(*index).contains(event->position());
    if (onButton != m_buttonHovered) {
        m_buttonHovered = onButton;
        update();
    }
    // The widget has one tooltip for its whole surface, so it has to be cleared again once the
    // pointer is off the button.
    setToolTip(onButton ? MoreUI::localized(QStringLiteral("stats_session_actions")) : QString());
}

void StatsLedgerList::leaveEvent(QEvent *)
{
    m_buttonHovered = false;
    setHovered(std::nullopt);
}

void StatsLedgerList::mousePressEvent(QMouseEvent *event)
{
    const std::optional<int> index = rowAt(event->position());
    if (!index || m_rows.at(*index).live) {
        event->ignore(); // the page's blocks menu takes it
        return;
    }
    // The button is painted only in the hovered row, so a press at its place in another row does
    // not open the menu.
    if (event->button() == Qt::LeftButton && m_hovered == m_rows.at(*index).session.id
        && actionsButtonRect(*index).contains(event->position())) {
        openMenu(*index, mapToGlobal(actionsButtonRect(*index).bottomLeft().toPoint()),
            MoreUI::MenuOpening::pointer);
        return;
    }
    event->accept();
}

void StatsLedgerList::contextMenuEvent(QContextMenuEvent *event)
{
    // By keys the menu is the focused row's, beside that row: the event's
    // point is only the middle of the list.
    const MoreUI::MenuOpening opening = MoreUI::menuOpening(*event);
    const bool byKeys = opening == MoreUI::MenuOpening::keys;
    const std::optional<int> index = byKeys ? focusedRow() : rowAt(event->pos());
    if (!index || m_rows.at(*index).live) {
        event->ignore(); // the page's blocks menu takes it
        return;
    }
    openMenu(*index,
        byKeys ? mapToGlobal(actionsButtonRect(*index).bottomLeft().toPoint()) : event->globalPos(), opening);
}

std::optional<int> StatsLedgerList::focusedRow() const
{
    // The key handler catches up with a changed number of rows only on a later repaint or focus
    // change, so its index may lie past the end and is checked here.
    const int index = m_keys->current();
    if (!hasFocus() || index < 0 || index >= m_rows.size())
        return std::nullopt;
    return index;
}

void StatsLedgerList::openMenu(int index, const QPoint &globalPos, MoreUI::MenuOpening opening)
{
    MoreUI::popupMenu(*makeRowMenu(m_rows.at(index).session), globalPos, opening);
}

QMenu *StatsLedgerList::makeRowMenu(const TimerSession &session)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QMenu *choices
        = menu->addMenu(MoreUI::localized(StatsPanelViewModel::sessionMenuTitle(session.projectId)));
    // The menu stays open after this function returns, while session may refer to a row that
    // setRows() replaces. The actions therefore capture copies: the id here, the whole session for
    // deleting.
    const QUuid id = session.id;
    ProjectChoicePickers::addTo(*choices, session.projectId,
        StatsPanelViewModel::projectChoices(session, m_projects.projects()),
        [this, id](const std::optional<QUuid> &project) {
            m_projects.moveSession(id, project);
            m_model.markDataChanged();
        });
    // A running session can still be moved to another project, but its menu offers no deletion.
    if (!m_model.isRunningSession(session.id)) {
        menu->addSeparator();
        QAction *remove = menu->addAction(MoreUI::localized(QStringLiteral("stats_session_delete")));
        MoreUI::DestructiveMenuStyle::markDestructive(*menu, *remove);
        // Deleting asks in a modal box: it runs once the menu has closed.
        connect(remove, &QAction::triggered, this, [this, session] {
            QMetaObject::invokeMethod(
                this, [this, session] { confirmDelete(session); }, Qt::QueuedConnection);
        });
    }
    return menu;
}

void StatsLedgerList::confirmDelete(const TimerSession &session)
{
    // The message names the session as its line reads.
    const auto row = std::find_if(m_rows.cbegin(), m_rows.cend(),
        [&session](const StatsLedgerRow &line) { return line.session.id == session.id; });
    // The row is looked up by id because the rows may have changed while the menu was open; if it
    // is gone, the message names no session.
    const QString message = row == m_rows.cend()
        ? MoreUI::localized(QStringLiteral("stats_session_delete_message"))
        : MoreUI::localized("stats_session_delete_named_message.%@", row->accessibilityLabel());
    const bool confirmed
        = ConfirmationAlert::confirm(this, MoreUI::localized(QStringLiteral("stats_session_delete_title")),
            MoreUI::localized(QStringLiteral("prefs_projects_delete")), m_alertSound, message,
            ConfirmationAlert::Role::destructive);
    if (!confirmed)
        return;
    // The id comes from the session and not from the row found above, since rows may be replaced
    // while the box is open.
    m_projects.deleteSession(session.id);
    m_model.markDataChanged();
}

// An element's index is its row's index, which is what lets focusedRow() use the key handler's
// current element as a row. Live rows are not activatable, so the arrow keys pass over them.
StatsAccessibleElement StatsLedgerList::accessibleElement(int index) const
{
    StatsAccessibleElement e;
    e.role = QAccessible::ListItem;
    e.name = m_rows.at(index).accessibilityLabel();
    e.hint = m_rows.at(index).live ? QString() : MoreUI::localized(QStringLiteral("stats_session_actions"));
    e.rect = rowRect(index).toAlignedRect();
    e.activatable = !m_rows.at(index).live;
    return e;
}

void StatsLedgerList::activateAccessibleElement(int index)
{
    if (index >= 0 && index < m_rows.size() && !m_rows.at(index).live)
        openMenu(
            index, mapToGlobal(actionsButtonRect(index).bottomLeft().toPoint()), MoreUI::MenuOpening::keys);
}

} // namespace Tavelune
