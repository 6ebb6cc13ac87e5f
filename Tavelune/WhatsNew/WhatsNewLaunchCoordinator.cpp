/*
 * Tells at launch whether the program was updated since it last ran and, if so, hands the release
 * notes to the Present callback. The user defaults carry the last launched version and build from
 * one run to the next; checkOnLaunch() compares them before overwriting them, since afterwards the
 * launch would look like a relaunch. Opening by hand skips both steps. Both ways end in present(),
 * which loads the releases and passes this object to the callback.
 */
#include "Tavelune/WhatsNew/WhatsNewLaunchCoordinator.h"

#include "Tavelune/WhatsNew/VersionCompare.h"

#include "Vodoziriru/System/Bundle.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWhatsNewCoordinator, "tavelune.whatsnew.coordinator", QtInfoMsg)

namespace Tavelune {
namespace {

// Nothing for text such as "153b", so builds are put in order only when they are plain integers.
std::optional<qint64> decimal(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

QString orNil(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("nil"));
}

} // namespace

WhatsNewLaunchCoordinator::WhatsNewLaunchCoordinator(std::unique_ptr<WhatsNewService> service,
    Platform::UserDefaults &defaults, Present present, VersionSource version)
    : m_service(std::move(service))
    , m_defaults(defaults)
    , m_present(std::move(present))
    , m_version(std::move(version))
{ }

std::pair<QString, QString> WhatsNewLaunchCoordinator::bundleVersion()
{
    const QVariantMap &info = Vodoziriru::Bundle::main().infoDictionary();
    const QVariant version = info.value(QStringLiteral("CFBundleShortVersionString"));
    const QVariant build = info.value(QStringLiteral("CFBundleVersion"));
    // A missing key gives an invalid QVariant and a number has another type, so both take the
    // default.
    return { version.typeId() == QMetaType::QString ? version.toString() : QStringLiteral("1.0.0"),
        build.typeId() == QMetaType::QString ? build.toString() : QStringLiteral("1") };
}

void WhatsNewLaunchCoordinator::checkOnLaunch()
{
    const auto [version, build] = m_version();
    qCInfo(lcWhatsNewCoordinator, "Checking for update: current=%s (%s), last=%s (%s)",
        qUtf8Printable(version), qUtf8Printable(build),
        qUtf8Printable(orNil(m_defaults.string(lastLaunchedVersionKey))),
        qUtf8Printable(orNil(m_defaults.string(lastLaunchedBuildKey))));
    const bool show = shouldShowWhatsNew(version, build);
    // Recorded even when nothing is shown, so a downgrade becomes the new base: after 1.6 and then
    // 1.5, going back to 1.6 counts as an update.
    recordLaunch(version, build);
    if (!show) {
        qCInfo(lcWhatsNewCoordinator, "No update detected, skipping What's New");
        return;
    }
    qCInfo(lcWhatsNewCoordinator, "Update detected, showing What's New");
    present(true);
}

// Stores without comparing, so the next checkOnLaunch() finds a version and does not have to judge
// by existing config.
void WhatsNewLaunchCoordinator::recordFirstLaunch()
{
    const auto [version, build] = m_version();
    qCInfo(lcWhatsNewCoordinator, "First launch: keeping %s (%s) as the last launched version",
        qUtf8Printable(version), qUtf8Printable(build));
    recordLaunch(version, build);
}

void WhatsNewLaunchCoordinator::recordLaunch(const QString &version, const QString &build)
{
    m_defaults.setString(lastLaunchedVersionKey, version);
    m_defaults.setString(lastLaunchedBuildKey, build);
}

void WhatsNewLaunchCoordinator::showManually()
{
    present(false);
}

bool WhatsNewLaunchCoordinator::shouldShowWhatsNew(const QString &version, const QString &build) const
{
    const auto lastVersion = m_defaults.string(lastLaunchedVersionKey);
    if (!lastVersion) {
        if (hadExistingConfigAtLaunch()) {
            qCInfo(lcWhatsNewCoordinator, "App config existed at launch — app was used before");
            qCInfo(lcWhatsNewCoordinator,
                "Update from a pre-What's-New version detected (no version key but app data exists)");
            return true;
        }
        qCInfo(lcWhatsNewCoordinator, "First launch detected - not showing What's New");
        return false;
    }
    if (*lastVersion != version) {
        // Reached when the strings differ, which need not mean another version: "1.5" to "1.5.0"
        // gives 0. Builds are not looked at on this path.
        const int order = compareVersions(version, *lastVersion);
        if (order == 1)
            return true;
        if (order == 0)
            qCInfo(lcWhatsNewCoordinator, "Same version in another form (%s -> %s) - not showing What's New",
                qUtf8Printable(*lastVersion), qUtf8Printable(version));
        else
            qCInfo(lcWhatsNewCoordinator, "Version downgrade detected (%s -> %s) - not showing What's New",
                qUtf8Printable(*lastVersion), qUtf8Printable(version));
        return false;
    }
    const auto lastBuild = m_defaults.string(lastLaunchedBuildKey);
    if (!lastBuild || *lastBuild == build)
        return false;
    const auto current = decimal(build), previous = decimal(*lastBuild);
    // With the same version only a rising build counts: 152 to 153 shows the window, 153 to 152
    // does not.
    return current && previous && *previous < *current;
}

void WhatsNewLaunchCoordinator::present(bool automatic)
{
    m_isAutomaticPresentation = automatic;
    const auto data = m_service->loadData();
    // Without data the list is empty and the callback still runs. Flag and list are set before it,
    // since it receives nothing but this object.
    m_releasesToDisplay = data ? data->releases : QList<Release> {};
    if (automatic) {
        qCInfo(lcWhatsNewCoordinator, "Showing What's New after update with %ld releases",
            long(m_releasesToDisplay.size()));
        // Written for automatic openings only; shouldShowWhatsNew() does not read this key.
        m_defaults.setString(lastSeenVersionKey, m_version().first);
    } else {
        qCInfo(lcWhatsNewCoordinator, "Showing What's New manually with %ld releases",
            long(m_releasesToDisplay.size()));
    }
    m_present(*this);
}

} // namespace Tavelune
