#pragma once

#include "Tavelune/MainWindow/AppIconLocation.h"
#include "Tavelune/MainWindow/IconPlan.h"
#include "Tavelune/MainWindow/LauncherEntry.h"
#include "Tavelune/MainWindow/TimeWrapper.h"
#include "Tavelune/MainWindow/TimerIconCache.h"
#include "Tavelune/Timer/Ports/SharedPort.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace Tavelune {

// Decides where the program shows itself (the tray, the task bar or both, as
// the settings say) and draws the running countdown into the tray item and
// the task-bar icon. The timer hands it the figures in setTime(); an icon is
// redrawn and sent only when what it shows changes. Where no tray host runs,
// "tray only" keeps the task-bar entry, so the program can always be reached.
// Main thread.
class AppIconPresenter : public QObject
{
    Q_OBJECT
public:
    struct Environment
    {
        // Whether a tray host runs now.
        std::function<bool()> trayAvailable;
        // The countdown's full length in seconds, for the launcher's progress bar.
        std::function<double()> countdownLength;
        TimerIconCache::BaseImage dockBase;
        QDBusConnection bus = QDBusConnection::sessionBus();
    };

    AppIconPresenter();
    explicit AppIconPresenter(Environment environment);
    ~AppIconPresenter() override;

    static AppIconPresenter &shared() { return SharedPort<AppIconPresenter>::get(); }
    static void setShared(std::shared_ptr<AppIconPresenter> presenter)
    {
        SharedPort<AppIconPresenter>::set(std::move(presenter));
    }

    const std::optional<TimeWrapper> &time() const { return m_time; }
    void setTime(std::optional<TimeWrapper> time) { m_time = time; }
    bool isStarted() const { return m_isStarted; }
    const std::optional<AppIconLocation> &location() const { return m_location; }
    const std::optional<IconPlan> &applied() const { return m_applied; }
    TimerIconCache &cache() { return m_cache; }

    // Once: reads the icon location and follows it and the two countdown switches.
    virtual void start();
    // Applies a changed plan and puts the current countdown into the icons.
    virtual void refresh();
    // Once started, takes `location` and refreshes on a later turn of the main queue.
    virtual void scheduleRefresh(AppIconLocation location);

    IconPlan makePlan(AppIconLocation location) const;
    void apply(const IconPlan &plan, const std::optional<IconPlan> &previous);
    void renderCountdown(const IconPlan &plan);

    // The program's own task-bar icon.
    static QIcon applicationIcon();
    // The icon the running program shows, or applicationIcon() when it shows none.
    static QIcon runningApplicationIcon();

protected:
    void setIsStarted(bool started) { m_isStarted = started; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTaskbarEntry(bool shown);
    void setTaskbarIcon(const QIcon &icon);

    Environment m_env;
    TimerIconCache m_cache;
    LauncherEntry m_launcher;
    bool m_isStarted = false;
    std::optional<AppIconLocation> m_location;
    std::optional<TimeWrapper> m_time;
    std::optional<IconPlan> m_applied;
    // What the icons show now, so that a tick with the same figures sends nothing.
    std::optional<TimeWrapper> m_trayShows;
    std::optional<TimeWrapper> m_taskbarShows;
    QPointer<QWidget> m_watchedPanel;
    bool m_skipsTaskbar = false;
    std::vector<std::shared_ptr<void>> m_subscriptions;
};

} // namespace Tavelune
