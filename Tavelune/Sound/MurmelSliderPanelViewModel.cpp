/*
 * Keeps one list of tile settings in step with the cells, the stored settings, the track volumes
 * and the audio rules. An edit to a cell is copied into `items`, and a run of such changes is
 * gathered into one update on a later main-queue turn. That update feeds two throttles: the
 * shorter one saves the list and sets volumes, the longer one reports the edit. A synced mix
 * enters through the cells too and so takes the same path, with m_cloudMix marking it so that it
 * is not saved back.
 */
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"

#include "Tavelune/Stats/StatsLog.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/AudioMute.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include "Platform/DispatchQueue.h"

#include <QPointer>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

const QString remoteAppliedName = u"SettingsCloudSync.didApplyRemote"_s;

// Fills each closure left empty with the program's own, so later calls need no check for an empty
// one.
MurmelSliderPanelViewModel::Environment completed(MurmelSliderPanelViewModel::Environment env)
{
    if (!env.player)
        env.player = []() -> MurmelPlayer & { return MurmelPlayer::shared(); };
    if (!env.reportEdit)
        env.reportEdit = [] {
            // The program makes its main view model at start; a process without
            // one (a test of something else) has no audio rules to tell.
            if (MainViewModel *main = MainViewModel::sharedIfMade())
                main->audioConductor().handle(AudioEvent::tilesEdited());
        };
    return env;
}

// The key names of a synced change; anything but a list of texts is none.
QStringList syncedFields(const QVariantMap &userInfo)
{
    const QVariant fields = userInfo.value(u"fields"_s);
    if (fields.metaType() == QMetaType::fromType<QStringList>())
        return fields.toStringList();
    if (fields.metaType() != QMetaType::fromType<QVariantList>())
        return {};
    QStringList names;
    // One entry that is not a text voids the whole list, so a malformed change names no fields at
    // all.
    for (const QVariant &name : fields.toList()) {
        if (name.metaType() != QMetaType::fromType<QString>())
            return {};
        names << name.toString();
    }
    return names;
}

} // namespace

MurmelSliderPanelViewModel::MurmelSliderPanelViewModel(
    std::vector<MurmelCnfg> initial, Environment environment)
    : items(this, std::move(initial))
    , m_env(completed(std::move(environment)))
{
    // Sinks and queued blocks test this pointer, so one that runs after the view model is gone
    // does nothing.
    const QPointer<MurmelSliderPanelViewModel> weak(this);
    for (const MurmelCnfg &entry : items()) {
        const size_t at = m_cells.size();
        auto cell = Vodoziriru::makeObservable<MurmelCell>(entry);
        // The sink's first call stands for the value held at subscription, not an edit. The flag
        // swallows it; without it, building the cells would already rewrite `items`.
        auto skippedCurrent = std::make_shared<bool>(false);
        m_cellTokens.push_back(cell->cnfg.sink([weak, at, skippedCurrent](const MurmelCnfg &value) {
            if (!std::exchange(*skippedCurrent, true) || !weak)
                return;
            // Edits a copy and assigns it whole, so one cell's change publishes `items` once.
            std::vector<MurmelCnfg> next = weak->items();
            if (at < next.size()) {
                next[at] = value;
                weak->items = std::move(next);
            }
        }));
        m_cells.push_back(std::move(cell));
    }

    // The changes of one run on the main thread (a drag step, the loop of
    // applyTiles) reach the throttles as one list, on a later turn.
    const auto main = Platform::DispatchQueue::main();
    m_edits = Vodoziriru::Flow::Signal<std::vector<MurmelCnfg>>::create(main);
    auto skippedCurrent = std::make_shared<bool>(false);
    m_itemsTokens.push_back(items.sink([weak, main, skippedCurrent](const std::vector<MurmelCnfg> &) {
        // The tests run in this order so that m_editQueued is set only by a real change. If it was
        // already set, a block is waiting and will read the newest `items` itself: five cells
        // changed in one loop queue one block.
        if (!std::exchange(*skippedCurrent, true) || !weak || std::exchange(weak->m_editQueued, true))
            return;
        main->async([weak] {
            if (!weak)
                return;
            // Cleared before the update, so a change made in response to it queues a block of its
            // own.
            weak->m_editQueued = false;
            weak->m_edits->update(weak->items());
        });
    }));
    m_itemsTokens.push_back(
        m_edits->throttle(saveInterval, Vodoziriru::Flow::AfterThrottling::sendLast)
            ->onUpdate(this, main, [](MurmelSliderPanelViewModel &vm, const std::vector<MurmelCnfg> &latest) {
                vm.saveAndApply(latest);
            }));
    m_itemsTokens.push_back(
        m_edits->throttle(reportInterval, Vodoziriru::Flow::AfterThrottling::sendLast)
            ->onUpdate(this, main, [](MurmelSliderPanelViewModel &vm, const std::vector<MurmelCnfg> &) {
                vm.m_env.reportEdit();
            }));

    m_cloudToken = Platform::NotificationCenter::defaultCenter().addObserver(
        remoteAppliedName, nullptr, main, [weak](const Platform::Notification &notification) {
            if (weak)
                weak->remoteChange(notification);
        });
}

MurmelSliderPanelViewModel::~MurmelSliderPanelViewModel()
{
    Platform::NotificationCenter::defaultCenter().removeObserver(m_cloudToken);
}

void MurmelSliderPanelViewModel::applyTiles(const std::vector<MurmelCnfg> &tiles)
{
    if (tiles.empty() || tiles.size() != m_cells.size())
        return;
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Equal tiles are left alone, so their cells publish nothing.
        if (!(m_cells[i]->cnfg() == tiles[i]))
            m_cells[i]->cnfg = tiles[i];
    }
}

void MurmelSliderPanelViewModel::reloadFromCloud()
{
    std::vector<MurmelCnfg> remote = MurmelCnfg::completeList(ConfigFile::stored().proMurmelConfigs);
    // An equal mix must stop here: no cell would change, no save would follow, and m_cloudMix
    // would stay set until some later edit.
    if (remote.size() != m_cells.size() || remote == items())
        return;
    const std::vector<MurmelCnfg> &current = items();
    int changed = 0;
    for (size_t i = 0; i < std::min(current.size(), remote.size()); ++i)
        changed += current[i] == remote[i] ? 0 : 1;
    const auto enabled = std::ranges::count_if(remote, [](const MurmelCnfg &c) { return !c.disabled; });
    qCInfo(lcSync).noquote()
        << u"sounds: panel reloaded mix from iCloud (changed tiles=%1 enabled=%2)"_s.arg(changed).arg(
               enabled);
    m_cloudMix = remote;
    applyTiles(remote);
}

void MurmelSliderPanelViewModel::saveAndApply(const std::vector<MurmelCnfg> &latest)
{
    // The first save after a reload uses up the mark, whatever its list. If a tile was edited on
    // top of the synced mix before that save, the lists differ and the edited one is written.
    const std::optional<std::vector<MurmelCnfg>> cloudMix = std::exchange(m_cloudMix, std::nullopt);
    if (!cloudMix || *cloudMix != latest)
        ConfigFile::setField(&ConfigFile::proMurmelConfigs, latest);
    const bool muted = AudioMute::shared().isMuted();
    MurmelPlayer &player = m_env.player();
    for (const MurmelCnfg &tile : latest) {
        // Tiles that are off keep their track's volume as it is, and a tile without an existing
        // track is passed over. Muting sends 0 to the track while the stored volume stays, say,
        // 0.6.
        if (tile.disabled)
            continue;
        if (const std::shared_ptr<MurmelTrack> track = player.existingTrack(tile.murmel))
            track->setVolume(muted ? 0.0f : tile.volume);
    }
}

void MurmelSliderPanelViewModel::remoteChange(const Platform::Notification &notification)
{
    if (syncedFields(notification.userInfo).contains(u"proMurmelConfigs"_s))
        reloadFromCloud();
}

MurmelSliderPanelViewModel &MurmelSliderPanelViewModel::shared()
{
    static MurmelSliderPanelViewModel *model
        = new MurmelSliderPanelViewModel(MurmelCnfg::completeList(ConfigFile::stored().proMurmelConfigs));
    return *model;
}

} // namespace Tavelune
