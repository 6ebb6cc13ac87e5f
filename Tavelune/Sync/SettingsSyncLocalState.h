#pragma once

#include "Platform/UserDefaults.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace Tavelune {

// This machine's record of the settings fields it last adopted or published:
// each field's stamp and its JSON fragment.
class SettingsSyncLocalState
{
public:
    using Stamps = std::map<QString, double>;
    using Snapshot = std::map<QString, QByteArray>;

    virtual ~SettingsSyncLocalState() = default;

    virtual Stamps stamps() const = 0;
    virtual void setStamps(const Stamps &stamps) = 0;
    virtual Snapshot snapshot() const = 0;
    virtual void setSnapshot(const Snapshot &snapshot) = 0;
};

// The record in memory.
class SettingsSyncMemoryState final : public SettingsSyncLocalState
{
public:
    Stamps stamps() const override { return m_stamps; }
    void setStamps(const Stamps &stamps) override { m_stamps = stamps; }
    Snapshot snapshot() const override { return m_snapshot; }
    void setSnapshot(const Snapshot &snapshot) override { m_snapshot = snapshot; }

private:
    Stamps m_stamps;
    Snapshot m_snapshot;
};

// The record in user defaults ("sync.settings.stamps", "sync.settings.snapshot"),
// read once when made. A stored map with any value of the wrong kind reads as
// empty as a whole.
class SettingsSyncDefaultsState final : public SettingsSyncLocalState
{
public:
    explicit SettingsSyncDefaultsState(Platform::UserDefaults &defaults);

    static QString stampsKey() { return QStringLiteral("sync.settings.stamps"); }
    static QString snapshotKey() { return QStringLiteral("sync.settings.snapshot"); }

    Stamps stamps() const override { return m_cachedStamps; }
    void setStamps(const Stamps &stamps) override;
    Snapshot snapshot() const override { return m_cachedSnapshot; }
    void setSnapshot(const Snapshot &snapshot) override;

private:
    Platform::UserDefaults &m_defaults;
    Stamps m_cachedStamps;
    Snapshot m_cachedSnapshot;
};

} // namespace Tavelune
