/*
 * Keeps closures that reverse edits in two stacks of groups and runs the newest group to undo or
 * redo. registerUndo() asks openGroupFor() for the group to fill; with grouping by event, the
 * first registration opens one and queues closeEventGroup() to end it from the event loop. undo()
 * and redo() change m_state while a group runs, so what its actions register lands in m_collecting
 * and then on the opposite stack. m_undo may hold an empty group for a while, so canUndo(), undo()
 * and undoActionName() pass over those.
 */
#include "Tavelune/Stats/UndoManager.h"

#include "Platform/NotificationCenter.h"

#include <QCoreApplication>

namespace Tavelune {

UndoManager::UndoManager(QObject *parent)
    : QObject(parent)
{ }

UndoManager::~UndoManager() = default;

void UndoManager::setLevelsOfUndo(int levels)
{
    m_levels = std::max(0, levels);
    trim();
}

// The limit applies to each stack by itself: at 2, a third undo group pushes out the oldest undo
// group and leaves the redo stack alone.
void UndoManager::trim()
{
    if (m_levels == 0)
        return;
    // The open event group stays; older groups go first.
    while (qsizetype(m_undo.size()) > m_levels)
        m_undo.pop_front();
    while (qsizetype(m_redo.size()) > m_levels)
        m_redo.pop_front();
}

UndoManager::Group *UndoManager::openGroupFor(std::deque<Group> &stack)
{
    // Registrations inside an open group join the newest one; nullptr tells the caller that the
    // stack is empty.
    if (m_groupingLevel > 0 || m_eventGroupOpen)
        return stack.empty() ? nullptr : &stack.back();
    stack.push_back({});
    if (m_groupsByEvent) {
        m_eventGroupOpen = true;
        // At most one close is pending, even when undo() ends the group and a new one opens before
        // the call arrives.
        if (!m_eventCloseQueued && QCoreApplication::instance()) {
            m_eventCloseQueued = true;
            QMetaObject::invokeMethod(this, &UndoManager::closeEventGroup, Qt::QueuedConnection);
        }
    }
    return &stack.back();
}

void UndoManager::closeEventGroup()
{
    m_eventCloseQueued = false;
    if (!m_eventGroupOpen || m_groupingLevel > 0)
        return;
    m_eventGroupOpen = false;
    if (!m_undo.empty() && m_undo.back().entries.empty())
        m_undo.pop_back();
    trim();
    emit checkpoint();
}

void UndoManager::beginUndoGrouping()
{
    // Only the outermost level pushes a group; nested levels, and an event group already open,
    // share the existing one.
    if (m_state == State::idle && m_groupingLevel == 0 && !m_eventGroupOpen)
        m_undo.push_back({});
    ++m_groupingLevel;
}

void UndoManager::endUndoGrouping()
{
    if (m_groupingLevel == 0)
        return;
    --m_groupingLevel;
    if (m_groupingLevel == 0 && !m_eventGroupOpen && m_state == State::idle) {
        if (!m_undo.empty() && m_undo.back().entries.empty())
            m_undo.pop_back();
        trim();
    }
    emit checkpoint();
}

void UndoManager::registerUndo(const void *target, Action action)
{
    if (!isUndoRegistrationEnabled() || !action)
        return;
    // Returning here also keeps the redo stack from being cleared while undo() or redo() is at
    // work.
    if (m_state != State::idle) {
        m_collecting.entries.push_back({ target, std::move(action) });
        return;
    }
    Group *group = openGroupFor(m_undo);
    if (!group) {
        m_undo.push_back({});
        group = &m_undo.back();
    }
    group->entries.push_back({ target, std::move(action) });
    m_redo.clear();
    if (!m_eventGroupOpen && m_groupingLevel == 0)
        trim();
}

void UndoManager::setActionName(const QString &name)
{
    if (m_state != State::idle)
        m_collecting.name = name;
    else if (!m_undo.empty())
        m_undo.back().name = name;
}

bool UndoManager::canUndo() const
{
    for (const Group &g : m_undo)
        if (!g.entries.empty())
            return true;
    return false;
}

bool UndoManager::canRedo() const
{
    // Enough here because empty groups are never pushed on the redo stack and are stripped when
    // their last entry goes.
    return !m_redo.empty();
}

void UndoManager::undo()
{
    if (m_state != State::idle)
        return;
    // Explicit groups still open end here, whatever their depth.
    m_groupingLevel = 0;
    if (m_eventGroupOpen) {
        m_eventGroupOpen = false;
        if (!m_undo.empty() && m_undo.back().entries.empty())
            m_undo.pop_back();
    }
    while (!m_undo.empty() && m_undo.back().entries.empty())
        m_undo.pop_back();
    if (m_undo.empty())
        return;
    // Taken off the stack before it runs, so an action that calls removeAllActions() cannot
    // destroy the group being walked.
    Group group = std::move(m_undo.back());
    m_undo.pop_back();
    m_state = State::undoing;
    m_collecting = { {}, group.name };
    // Last registered runs first: after changes A and B, B is reversed before A, which restores
    // the state each action was registered for.
    for (auto it = group.entries.rbegin(); it != group.entries.rend(); ++it)
        it->action();
    // Back to idle before the signal, so that a receiver can register or undo again.
    m_state = State::idle;
    if (!m_collecting.entries.empty())
        m_redo.push_back(std::move(m_collecting));
    m_collecting = {};
    trim();
    emit didUndoChange();
    Platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(didUndoChangeNotification), this);
}

void UndoManager::redo()
{
    if (m_state != State::idle || m_redo.empty())
        return;
    Group group = std::move(m_redo.back());
    m_redo.pop_back();
    m_state = State::redoing;
    m_collecting = { {}, group.name };
    for (auto it = group.entries.rbegin(); it != group.entries.rend(); ++it)
        it->action();
    m_state = State::idle;
    // Pushed directly instead of through registerUndo(), which would clear the redo groups that
    // remain.
    if (!m_collecting.entries.empty())
        m_undo.push_back(std::move(m_collecting));
    m_collecting = {};
    trim();
    emit didRedoChange();
    Platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(didRedoChangeNotification), this);
}

QString UndoManager::undoActionName() const
{
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
        if (!it->entries.empty())
            return it->name;
    return {};
}

QString UndoManager::redoActionName() const
{
    return m_redo.empty() ? QString() : m_redo.back().name;
}

QString UndoManager::undoMenuItemTitle() const
{
    const QString name = undoActionName();
    return name.isEmpty() ? tr("Undo") : tr("Undo %1").arg(name);
}

QString UndoManager::redoMenuItemTitle() const
{
    const QString name = redoActionName();
    return name.isEmpty() ? tr("Redo") : tr("Redo %1").arg(name);
}

void UndoManager::removeAllActions()
{
    m_undo.clear();
    m_redo.clear();
    m_eventGroupOpen = false;
    m_groupingLevel = 0;
}

void UndoManager::removeAllActions(const void *target)
{
    auto strip = [target](std::deque<Group> &stack) {
        for (Group &g : stack)
            std::erase_if(g.entries, [target](const Entry &e) { return e.target == target; });
        std::erase_if(stack, [](const Group &g) { return g.entries.empty(); });
    };
    // Must be judged before stripping. Afterwards the emptied group is gone, and with the flag
    // still set the next registration would join an older, finished group.
    const bool openGroupGoes = m_eventGroupOpen && !m_undo.empty()
        && std::all_of(m_undo.back().entries.begin(), m_undo.back().entries.end(),
            [target](const Entry &e) { return e.target == target; });
    strip(m_undo);
    strip(m_redo);
    if (openGroupGoes)
        m_eventGroupOpen = false;
}

void UndoManager::enableUndoRegistration()
{
    // Disabling nests: two disables need two enables. A surplus enable is ignored, so the count
    // cannot go negative.
    if (m_disabled > 0)
        --m_disabled;
}

} // namespace Tavelune
