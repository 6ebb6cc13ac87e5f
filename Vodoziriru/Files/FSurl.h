#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace Vodoziriru {

class FSUrlFileInfo;

// One item of the file system named by its URL, with the everyday actions on
// it. It keeps nothing but the URL: every question goes to the file system.
class FSurl : public std::enable_shared_from_this<FSurl>
{
public:
    explicit FSurl(QUrl url);
    virtual ~FSurl() = default;

    const QUrl &url() const { return m_url; }

    bool exist() const;
    // Creates the folder and its parents; failures are ignored.
    FSurl &makeSureDirExist();
    Result<void> delete_() const;
    // Plays the trash sound on success when asked to.
    Result<void> deleteToTrash(bool playSound) const;
    // A folder opens in the file viewer; anything else is selected in its folder.
    void showInFinder() const;
    void showInFinder(bool selectLastComponent) const;
    void openWithAssociatedApp() const;
    // Starts the application (its desktop entry's URL) on this URL; failures are ignored.
    void openUrlWithApp(const QUrl &app) const;
    // A terminal window in the folder, when the system names a terminal.
    void openTerminalAt() const;
    // With includingSubdir, everything below at any depth (hidden items
    // included); otherwise the visible items directly inside.
    Result<QList<QUrl>> contentOfDirectory(bool includingSubdir) const;

    virtual std::shared_ptr<FSUrlFileInfo> info() const;

private:
    QUrl m_url;
};

std::shared_ptr<FSurl> asFS(const QUrl &url);

} // namespace Vodoziriru
