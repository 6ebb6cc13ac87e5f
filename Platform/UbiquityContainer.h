#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <optional>

namespace Platform {

// The sync container: a folder the user makes (or links into a folder their
// own sync tool replicates); this class never creates it. It counts only as a
// folder the user owns that no other user can write to, links resolved;
// anything else reads as absent.
//
// Its presence stands for the sync identity. Once watching, a change of that
// presence, seen on the parent folder, emits identityDidChange(); watching
// starts from "no identity", so a folder already there is reported at once.
class UbiquityContainer final : public QObject
{
    Q_OBJECT
public:
    // What stands at a path: the resolved folder when accepted, else why not
    // (empty when nothing stands there).
    struct Check
    {
        std::optional<QString> folder;
        QString rejection;
    };

    explicit UbiquityContainer(QString path, QObject *parent = nullptr);

    // "<XDG data>/Tavelune/Sync".
    static QString defaultPath();
    static UbiquityContainer &shared();
    static Check check(const QString &path);

    const QString &path() const { return m_path; }
    // Present while an accepted folder stands at the path.
    std::optional<QString> identityToken() const { return check(m_path).folder; }
    // The container's folder; safe on any thread.
    std::optional<QString> containerUrl() const { return check(m_path).folder; }

    // Starts watching the parent folder; a second call does nothing.
    void startWatching();

signals:
    void identityDidChange();
    // A folder stands at the path but is refused; once per change of the reason.
    void folderRejected(const QString &reason);

private:
    void watchParent();
    void reevaluate();

    QString m_path;
    QFileSystemWatcher *m_watcher = nullptr;
    bool m_present = false;
    QString m_lastRejection;
};

} // namespace Platform
