#pragma once

#include "Tavelune/Shell/Ports/WhatsNewCoordinator.h"
#include "Tavelune/WhatsNew/WhatsNewService.h"

#include "Platform/UserDefaults.h"

#include <functional>
#include <memory>

namespace Tavelune {

// Opens What's New once after an update and on demand, and keeps the launched
// version and build so the next launch can tell an update from a first run, a
// relaunch or a downgrade. Main thread.
class WhatsNewLaunchCoordinator final : public WhatsNewCoordinator
{
public:
    using Present = std::function<void(WhatsNewLaunchCoordinator &)>;
    // The running program's version and build ("1.0.0" and "1" when unknown).
    using VersionSource = std::function<std::pair<QString, QString>()>;

    static constexpr auto lastLaunchedVersionKey = "WhatsNew.lastLaunchedVersion";
    static constexpr auto lastLaunchedBuildKey = "WhatsNew.lastLaunchedBuild";
    static constexpr auto lastSeenVersionKey = "WhatsNew.lastSeenVersion";

    WhatsNewLaunchCoordinator(std::unique_ptr<WhatsNewService> service, Platform::UserDefaults &defaults,
        Present present, VersionSource version = bundleVersion);

    void checkOnLaunch() override;
    void recordFirstLaunch() override;
    void showManually() override;

    bool isAutomaticPresentation() const { return m_isAutomaticPresentation; }
    const QList<Release> &releasesToDisplay() const { return m_releasesToDisplay; }

    static std::pair<QString, QString> bundleVersion();

private:
    bool shouldShowWhatsNew(const QString &version, const QString &build) const;
    void recordLaunch(const QString &version, const QString &build);
    void present(bool automatic);

    std::unique_ptr<WhatsNewService> m_service;
    Platform::UserDefaults &m_defaults;
    Present m_present;
    VersionSource m_version;
    bool m_isAutomaticPresentation = false;
    QList<Release> m_releasesToDisplay;
};

} // namespace Tavelune
