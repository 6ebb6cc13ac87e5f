/*
 * Paints a project's row and runs the editing of its title. The view has an editor made and
 * filled, eventFilter() then watches its keys and focus, and the edit finishes in endEditing() or
 * cancelEditing(), which close the editor and tell the owner through a callback. The typed text
 * travels by that callback, not by the delegate's commit signal. The editor carries the row's id
 * and its own progress as properties, and m_pendingEnd marks an editor whose end waits until a
 * mouse press has been handled.
 */
#include "Tavelune/Settings/ProjectTableCellDelegate.h"

#include "Tavelune/Settings/ProjectsTableModel.h"
#include "Tavelune/StatsPanel/ProjectMenuItemLabel.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace Tavelune {

namespace {

// From left to right a row holds: inset 4, colour button 20, gap 6, title, gap 6, handle 10, inset
// 8. An archived row has its tag and one more gap before the handle.
constexpr int leftInset = 4;
constexpr int rightInset = 8;
constexpr int spacing = 6;
constexpr int buttonSide = 20;
constexpr int handleWidth = 10;

// Kept on the editor itself, so they last exactly as long as it does and hold even if the row
// moves meanwhile.
const char *const idProperty = "projectRowId";
const char *const filledProperty = "projectRowFilled";
const char *const endedProperty = "projectRowEnded";

QFont tagFont(const QFont &base)
{
    QFont font = base;
    // A font sized in pixels reports -1 points; the floor keeps the size positive, as
    // setPointSizeF() requires.
    font.setPointSizeF(qMax(1.0, base.pointSizeF() - 2));
    return font;
}

QString archivedTag()
{
    return MoreUI::localized(QStringLiteral("prefs_projects_archived_tag"));
}

int tagWidth(const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(archivedTag());
}

void paintHandle(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap));
    const double cy = box.center().y();
    // Three strokes, at 3.5 above the centre, on it and 3.5 below.
    for (int line = -1; line <= 1; ++line)
        painter.drawLine(
            QPointF(box.left() + 0.5, cy + 3.5 * line), QPointF(box.right() - 0.5, cy + 3.5 * line));
}

} // namespace

ProjectTableCellDelegate::ProjectTableCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

QRect ProjectTableCellDelegate::colorButtonRect(const QRect &row)
{
    return { row.left() + leftInset, row.top() + (row.height() - buttonSide) / 2, buttonSide, buttonSide };
}

QRect ProjectTableCellDelegate::titleRect(const QRect &row, bool archived, const QFont &font)
{
    const int left = row.left() + leftInset + buttonSide + spacing;
    // QRect::right() is the last column inside, hence the + 1. In a row 300 wide starting at 0,
    // the title runs from 30 to 276; a tag 50 wide moves its end to 220.
    int right = row.right() + 1 - rightInset - handleWidth - spacing;
    if (archived)
        right -= tagWidth(tagFont(font)) + spacing;
    // A row too narrow for its fixed parts gets an empty title, not a negative width.
    return { left, row.top(), qMax(0, right - left), row.height() };
}

void ProjectTableCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const bool dark = MoreUI::colorScheme(widget) == MoreUI::ColorScheme::dark;
    // The painter is shared with the other rows: opacity, font, pen and render hint must not carry
    // over.
    painter->save();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
        MoreUI::SystemColors::separator(dark));

    const bool draft = index.data(ProjectsTableModel::draftRole).toBool();
    const bool archived = index.data(ProjectsTableModel::archivedRole).toBool();
    // Set after the background and the separator, so those keep full strength and only the row's
    // contents fade.
    if (archived)
        painter->setOpacity(archivedOpacity);
    const QVariant hex = index.data(ProjectsTableModel::colorRole);
    // An invalid value means the project has no colour, which is passed on as such and not as an
    // empty text.
    const QPixmap dot
        = ProjectMenuItemLabel::colorDotImage(hex.isValid() ? std::optional(hex.toString()) : std::nullopt,
            dotDiameter, painter->device()->devicePixelRatio());
    const QRectF button = colorButtonRect(option.rect);
    painter->drawPixmap(
        QPointF(button.center().x() - dotDiameter / 2, button.center().y() - dotDiameter / 2), dot);

    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect title = titleRect(option.rect, archived, option.font);
    painter->setFont(option.font);
    const QString shown = index.data(Qt::DisplayRole).toString();
    // Only an empty draft shows the placeholder; once it has a text, it is drawn like another
    // title.
    if (draft && shown.isEmpty()) {
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
        painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            MoreUI::localized(QStringLiteral("project_new_placeholder")));
    } else {
        painter->setPen(text);
        painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(option.font).elidedText(shown, Qt::ElideRight, title.width()));
    }
    // Must match the sums in titleRect(), which keep this room free. In a row 300 wide the handle
    // starts at 282 and a tag 50 wide at 226, one gap after the title's end at 220.
    const int handleLeft = option.rect.right() + 1 - rightInset - handleWidth;
    if (archived) {
        const QFont font = tagFont(option.font);
        painter->setFont(font);
        QColor secondary = text;
        secondary.setAlphaF(0.6);
        painter->setPen(secondary);
        const int width = tagWidth(font);
        painter->drawText(QRect(handleLeft - spacing - width, option.rect.top(), width, option.rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, archivedTag());
    }
    // A draft shows no handle, though titleRect() still leaves its room empty.
    if (!draft) {
        painter->setRenderHint(QPainter::Antialiasing);
        QColor tertiary = text;
        tertiary.setAlphaF(0.3);
        paintHandle(
            *painter, QRectF(handleLeft, option.rect.top(), handleWidth, option.rect.height()), tertiary);
    }
    painter->restore();
}

QSize ProjectTableCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return { option.rect.width(), rowHeight };
}

QWidget *ProjectTableCellDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(option.font);
    // The id and not the index is remembered, as rows can move or go while the edit is open.
    editor->setProperty(idProperty, index.data(ProjectsTableModel::idRole));
    // The new project's field reads as what it is for, its placeholder after
    // it; a project's title is edited in the field of its name.
    if (index.data(ProjectsTableModel::draftRole).toBool()) {
        editor->setPlaceholderText(MoreUI::localized(QStringLiteral("project_new_placeholder")));
        editor->setAccessibleName(MoreUI::localized(QStringLiteral("prefs_projects_add")));
    } else {
        editor->setAccessibleName(MoreUI::localized(QStringLiteral("project_new_placeholder")));
    }
    // Lets commitActiveEditing(), cancelActiveEditing() and editingId() find the open editor
    // without asking the view.
    m_editor = editor;
    return editor;
}

void ProjectTableCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The view calls this again on every change of the row: only the first
    // call, when the editor is made, fills it.
    auto *line = qobject_cast<QLineEdit *>(editor);
    // Filling it again would overwrite what the user has typed so far.
    if (!line || line->property(filledProperty).toBool())
        return;
    line->setProperty(filledProperty, true);
    line->setText(index.data(Qt::EditRole).toString());
    line->selectAll();
}

void ProjectTableCellDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect title
        = titleRect(option.rect, index.data(ProjectsTableModel::archivedRole).toBool(), option.font);
    editor->setGeometry(title.adjusted(-2, 2, 0, -2));
}

void ProjectTableCellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Another editor may have been made before this one is destroyed; the newer one must stay
    // remembered.
    if (m_editor == editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

std::optional<QUuid> ProjectTableCellDelegate::editingId() const
{
    // An ended editor can exist for a while until it is destroyed, but its edit no longer counts
    // as open.
    if (!m_editor || m_editor->property(endedProperty).toBool())
        return std::nullopt;
    return m_editor->property(idProperty).toUuid();
}

void ProjectTableCellDelegate::commitActiveEditing()
{
    if (m_editor)
        endEditing(m_editor, TitleEditEnd::elsewhere);
}

// Runs from the zero timer set in eventFilter(). If keepEditing() or another end came first,
// m_pendingEnd is empty and nothing happens.
void ProjectTableCellDelegate::endPendingEditing()
{
    QPointer<QWidget> editor = m_pendingEnd;
    m_pendingEnd = nullptr;
    if (editor)
        endEditing(editor, TitleEditEnd::elsewhere);
}

// Takes back an end that a mouse press has caused, and returns the focus to the field. It has an
// effect only before the zero timer fires, so it must be called while that press is being handled.
void ProjectTableCellDelegate::keepEditing()
{
    QPointer<QWidget> editor = m_pendingEnd;
    m_pendingEnd = nullptr;
    if (editor && !editor->property(endedProperty).toBool())
        editor->setFocus(Qt::OtherFocusReason);
}

void ProjectTableCellDelegate::cancelActiveEditing()
{
    if (m_editor)
        cancelEditing(m_editor);
}

// The view installs the delegate as a filter on the editors it opens. The keys that finish an edit
// and the loss of focus are dealt with here, because the base class would commit and close by its
// own rules. Returning true swallows an event; false lets the line edit have it.
bool ProjectTableCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        // A one-line field: the arrows move the caret to its ends, not the
        // table's selection, which would close the editor without its end.
        case Qt::Key_Up:
            editor->home(false);
            return true;
        case Qt::Key_Down:
            editor->end(false);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            endEditing(editor, TitleEditEnd::returnKey);
            return true;
        case Qt::Key_Tab:
            endEditing(editor, TitleEditEnd::tab);
            return true;
        case Qt::Key_Backtab:
            endEditing(editor, TitleEditEnd::backtab);
            return true;
        case Qt::Key_Escape:
            cancelEditing(editor);
            return true;
        default:
            return false;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // The line edit's own context menu keeps the edit open.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
            return false;
        // If the focus is still on the editor or on a child of it, the edit goes on.
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (w == editor)
                return false;
        }
        // The press that took the focus has yet to be handled. Putting the end off until control
        // is back in the event loop gives its handler the chance to call keepEditing().
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
            m_pendingEnd = editor;
            QTimer::singleShot(0, this, &ProjectTableCellDelegate::endPendingEditing);
            return false;
        }
        endEditing(editor, TitleEditEnd::elsewhere);
        return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// Ends an edit with its text, at most once per editor. `how` tells the owner which key or event
// did it, so that the owner can decide what comes next.
void ProjectTableCellDelegate::endEditing(QWidget *editor, TitleEditEnd how)
{
    if (m_pendingEnd == editor)
        m_pendingEnd = nullptr;
    if (editor->property(endedProperty).toBool())
        return;
    // Marked before closing: closing moves the focus, which can lead back here through
    // eventFilter(), and the edit would then be reported twice.
    editor->setProperty(endedProperty, true);
    // Id and text are read while the editor is surely there, before the view is told to give it
    // up.
    const QUuid id = editor->property(idProperty).toUuid();
    const QString text = static_cast<QLineEdit *>(editor)->text();
    emit closeEditor(editor, NoHint);
    // Called last, when this edit already counts as ended, so editingId() no longer names it.
    if (onEditEnd)
        onEditEnd(id, text, how);
}

// The counterpart of endEditing(), sharing its mark: whichever comes first wins and the other does
// nothing. The typed text is dropped and only the id is reported.
void ProjectTableCellDelegate::cancelEditing(QWidget *editor)
{
    if (m_pendingEnd == editor)
        m_pendingEnd = nullptr;
    if (editor->property(endedProperty).toBool())
        return;
    editor->setProperty(endedProperty, true);
    const QUuid id = editor->property(idProperty).toUuid();
    // This hint has the view call the model's revert(), whereas NoHint leaves the model alone.
    emit closeEditor(editor, RevertModelCache);
    if (onEditCancel)
        onEditCancel(id);
}

} // namespace Tavelune
