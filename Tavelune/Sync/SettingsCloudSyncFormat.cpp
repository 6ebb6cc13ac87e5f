/*
 * Splits a settings record into one JSON fragment per field and moves fragments to and from the
 * store. fragments() is the base: defaultFragments() runs it on the default record, and
 * syncableFields() and baselineRank() work from that cached result. publish() puts fragments and
 * stamps into both the store and the local state, and remoteEntry() reads them back from the
 * store. parseFragment() and holds() then judge whether a fragment can be taken over.
 */
#include "Tavelune/Sync/SettingsCloudSync.h"

#include "Vodoziriru/Extensions/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tavelune {

namespace {

const QString formatPrefix = QStringLiteral("cfg.");

bool isNumberVariant(const QVariant &value)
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

const QStringList &SettingsCloudSync::excludedFields()
{
    static const QStringList fields { "firstRun", "murmelRecentSet", "currentProjectId",
        "manualResetTodaysTime", "stats", "statsMigratedToFile", "lofiWantsToPlay", "bottomPanelPage",
        "proPreventSleep", "proDynamicIconDock", "proDynamicIconMenubar" };
    return fields;
}

const SettingsCloudSync::Fragments &SettingsCloudSync::defaultFragments()
{
    // Decoding an empty object yields the default record. It is built once, on first use, so the
    // returned reference stays valid.
    static const Fragments fragments = [] {
        ConfigFile defaults;
        (void)fromJson(QJsonObject(), defaults);
        return SettingsCloudSync::fragments(defaults);
    }();
    return fragments;
}

const QStringList &SettingsCloudSync::syncableFields()
{
    static const QStringList fields = [] {
        QStringList names;
        // A field that the default record does not write to JSON never gets into this list. The
        // order is the map's, by field name.
        for (const auto &[field, fragment] : defaultFragments()) {
            if (!excludedFields().contains(field))
                names.append(field);
        }
        return names;
    }();
    return fields;
}

SettingsCloudSync::Fragments SettingsCloudSync::fragments(const ConfigFile &record)
{
    const QJsonValue json = toJson(record);
    if (!json.isObject())
        return {};
    const QJsonObject object = json.toObject();
    Fragments out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Sorted keys give equal values equal bytes, which the byte comparison in baselineRank()
        // relies on. A value that cannot be written is left out.
        if (auto bytes = Vodoziriru::writeJson(*it, { .sortedKeys = true }))
            out.emplace(it.key(), std::move(*bytes));
    }
    return out;
}

SettingsCloudSync::RemoteEntry SettingsCloudSync::remoteEntry(const QString &field) const
{
    const std::optional<QVariantMap> entry = m_store->dictionary(formatPrefix + field);
    // A missing entry gives no fragment and stamp 0, below both baseline ranks. A "v" of the wrong
    // kind drops just the fragment; the stamp is still read.
    if (!entry)
        return {};
    RemoteEntry out;
    const QVariant v = entry->value(QStringLiteral("v"));
    if (v.typeId() == QMetaType::QByteArray)
        out.fragment = v.toByteArray();
    const QVariant t = entry->value(QStringLiteral("t"));
    if (isNumberVariant(t))
        out.stamp = t.toDouble();
    return out;
}

void SettingsCloudSync::publish(const Fragments &fragments, const Stamps &stamps)
{
    if (fragments.empty())
        return;
    // The new values go into copies of the local maps, stored once after the loop, so fields not
    // published now keep their stamps and fragments.
    Stamps localStamps = m_state->stamps();
    SettingsSyncLocalState::Snapshot snapshot = m_state->snapshot();
    for (const auto &[field, fragment] : fragments) {
        const auto stamp = stamps.find(field);
        if (excludedFields().contains(field) || stamp == stamps.end())
            continue;
        localStamps[field] = stamp->second;
        snapshot[field] = fragment;
        m_store->setDictionary(
            QVariantMap { { QStringLiteral("v"), fragment }, { QStringLiteral("t"), stamp->second } },
            formatPrefix + field);
    }
    m_state->setStamps(localStamps);
    m_state->setSnapshot(snapshot);
    if (m_store->longLong(schemaKey()) != 1)
        m_store->setLongLong(1, schemaKey());
}

double SettingsCloudSync::baselineRank(const QString &field, const std::optional<QByteArray> &fragment)
{
    const auto it = defaultFragments().find(field);
    const bool hasDefault = it != defaultFragments().end();
    // With a default of true, a fragment true ranks 0.25 and false ranks 0.5, so a changed value
    // beats an untouched one when neither has a time.
    if ((hasDefault && fragment && it->second == *fragment) || (!hasDefault && !fragment))
        return 0.25;
    return 0.5;
}

QString SettingsCloudSync::describeStamp(double stamp)
{
    if (stamp >= 1)
        return QString::asprintf("%.0f", stamp);
    return QString::asprintf("rank %g", stamp);
}

std::optional<QJsonValue> SettingsCloudSync::parseFragment(const QByteArray &fragment)
{
    // QJsonDocument reads only arrays and objects at the top level.
    QJsonParseError error;
    // The brackets turn a bare 5 into the document [5]. An empty fragment becomes [] and "1,2"
    // becomes two elements, so both give none.
    const QJsonDocument doc = QJsonDocument::fromJson('[' + fragment + ']', &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

bool SettingsCloudSync::holds(const ConfigFile &decoded, const Candidate &candidate)
{
    // Lenient decoding replaces what a field cannot hold, or holds out of its
    // range, by its default, and floats round: either way the decoded value
    // differs from the remote one.
    return toJson(decoded).toObject().value(candidate.field) == candidate.value;
}

} // namespace Tavelune
