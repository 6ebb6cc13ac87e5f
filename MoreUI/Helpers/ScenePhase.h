#pragma once

#include <QObject>

#include <functional>

namespace MoreUI {

enum class ScenePhase { active, inactive, background };

// Where the program's scene phase comes from: the application's state
// (active, inactive, hidden or suspended as background) by default.
class ScenePhaseSource : public QObject
{
    Q_OBJECT
public:
    static ScenePhaseSource &application();

    ScenePhase phase() const { return m_phase; }
    void setPhase(ScenePhase phase);

signals:
    void phaseChanged(MoreUI::ScenePhase phase);

private:
    ScenePhase m_phase = ScenePhase::active;
};

// Runs `action` each time the scene enters `phase`; the phase it starts in
// does not count. The watcher lives as long as `view`.
QObject *onScenePhaseChange(QWidget *view, ScenePhase phase, std::function<void()> action,
    ScenePhaseSource &source = ScenePhaseSource::application());

} // namespace MoreUI
