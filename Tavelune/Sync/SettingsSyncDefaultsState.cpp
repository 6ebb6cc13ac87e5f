/*
 * Keeps the stamps and fragments as two maps in user defaults, with a cached copy of each. The
 * constructor fills the caches, and each setter replaces cache and stored map together, so reads
 * never go back to the defaults.
 */
#include "Tavelune/Sync/SettingsSyncLocalState.h"

namespace Tavelune {

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return true;
    default:
        return false;
    }
}

} // namespace

SettingsSyncDefaultsState::SettingsSyncDefaultsState(Platform::UserDefaults &defaults)
    : m_defaults(defaults)
{
    const QVariantMap stamps = defaults.dictionary(stampsKey()).value_or(QVariantMap());
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) {
        if (!isNumber(it.value())) {
            // Entries before the bad one are already cached, so they must be cleared too. The
            // snapshot is checked separately and survives bad stamps.
            m_cachedStamps.clear();
            break;
        }
        m_cachedStamps[it.key()] = it.value().toDouble();
    }
    const QVariantMap snapshot = defaults.dictionary(snapshotKey()).value_or(QVariantMap());
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QByteArray) {
            m_cachedSnapshot.clear();
            break;
        }
        m_cachedSnapshot[it.key()] = it.value().toByteArray();
    }
}

void SettingsSyncDefaultsState::setStamps(const Stamps &stamps)
{
    // The whole map is replaced: a field missing from the argument loses its stamp here and in the
    // defaults.
    m_cachedStamps = stamps;
    QVariantMap map;
    for (const auto &[field, stamp] : stamps)
        map.insert(field, stamp);
    m_defaults.set(stampsKey(), map);
}

void SettingsSyncDefaultsState::setSnapshot(const Snapshot &snapshot)
{
    m_cachedSnapshot = snapshot;
    QVariantMap map;
    for (const auto &[field, fragment] : snapshot)
        map.insert(field, fragment);
    m_defaults.set(snapshotKey(), map);
}

} // namespace Tavelune
