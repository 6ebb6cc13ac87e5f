/*
 * Turns Qt's application state into a scene phase and tells watchers when it changes. State
 * changes pass through phaseOf() to setPhase(), which drops repeats, so an action runs once per
 * entry into its phase.
 */
#include "MoreUI/Helpers/ScenePhase.h"

#include <QGuiApplication>
#include <QWidget>

namespace MoreUI {

namespace {

ScenePhase phaseOf(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return ScenePhase::active;
    case Qt::ApplicationInactive:
        return ScenePhase::inactive;
    default:
        return ScenePhase::background;
    }
}

} // namespace

ScenePhaseSource &ScenePhaseSource::application()
{
    // Built on the first call, which needs a running application object; that object owns the
    // source.
    static ScenePhaseSource *source = [] {
        auto *s = new ScenePhaseSource;
        s->setParent(qApp);
        // Written directly, so the starting phase emits no signal.
        s->m_phase = phaseOf(QGuiApplication::applicationState());
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, s,
            [s](Qt::ApplicationState state) { s->setPhase(phaseOf(state)); });
        return s;
    }();
    return *source;
}

void ScenePhaseSource::setPhase(ScenePhase phase)
{
    if (phase == m_phase)
        return;
    // Stored before the signal, so a slot that calls phase() reads the new value.
    m_phase = phase;
    emit phaseChanged(phase);
}

QObject *onScenePhaseChange(
    QWidget *view, ScenePhase phase, std::function<void()> action, ScenePhaseSource &source)
{
    // The watcher is the connection's context: deleting it, or the view, ends the calls to the
    // action.
    auto *watcher = new QObject(view);
    QObject::connect(&source, &ScenePhaseSource::phaseChanged, watcher, [phase, action](ScenePhase now) {
        if (now == phase)
            action();
    });
    return watcher;
}

} // namespace MoreUI
