#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace Tavelune {

// The undo and redo stacks of the statistics and project edits. An action is
// registered while a change is made; every registration made during one turn
// of the main loop joins one group, which undo() and redo() reverse as a whole.
// Registrations made while undoing go to the redo stack, those made while
// redoing go to the undo stack, and any other registration clears the redo
// stack. At most levelsOfUndo() groups are kept (0: no limit).
class UndoManager final : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // Posted on the default notification center, with the manager as object,
    // after undo() and redo(); the same moments emit didUndoChange() and didRedoChange().
    static constexpr auto didUndoChangeNotification = "NSUndoManagerDidUndoChangeNotification";
    static constexpr auto didRedoChangeNotification = "NSUndoManagerDidRedoChangeNotification";

    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    int levelsOfUndo() const { return m_levels; }
    void setLevelsOfUndo(int levels);

    // One group per main-loop turn (the default), or only explicit groups.
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool on) { m_groupsByEvent = on; }

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return m_groupingLevel; }

    // `target` lets removeAllActions(target) find the action again; it is never dereferenced.
    void registerUndo(const void *target, Action action);
    void setActionName(const QString &name);

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    bool isUndoing() const { return m_state == State::undoing; }
    bool isRedoing() const { return m_state == State::redoing; }

    QString undoActionName() const;
    QString redoActionName() const;
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    void removeAllActions();
    void removeAllActions(const void *target);

    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }
    void disableUndoRegistration() { ++m_disabled; }
    void enableUndoRegistration();

Q_SIGNALS:
    void didUndoChange();
    void didRedoChange();
    void checkpoint();

private:
    struct Entry
    {
        const void *target;
        Action action;
    };
    struct Group
    {
        std::vector<Entry> entries;
        QString name;
    };
    enum class State { idle, undoing, redoing };

    Group *openGroupFor(std::deque<Group> &stack);
    void closeEventGroup();
    void trim();

    std::deque<Group> m_undo;
    std::deque<Group> m_redo;
    int m_levels = 0;
    bool m_groupsByEvent = true;
    int m_groupingLevel = 0;
    bool m_eventGroupOpen = false;
    bool m_eventCloseQueued = false;
    int m_disabled = 0;
    State m_state = State::idle;
    Group m_collecting; // actions registered while undoing or redoing
};

} // namespace Tavelune
