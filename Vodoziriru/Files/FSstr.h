#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace Vodoziriru {

class FSFileInfo;

// One item of the file system named by its path, with the everyday actions on
// it. It keeps nothing but the path: every question goes to the file system.
class FSstr : public std::enable_shared_from_this<FSstr>
{
public:
    explicit FSstr(QString path);
    virtual ~FSstr() = default;

    const QString &path() const { return m_path; }

    bool exist() const;
    // Removes the item, a folder with all it holds.
    Result<void> delete_() const;
    // Removes the item at the given path, not this object's.
    Result<void> delete_(const QString &path) const;
    Result<void> deleteToTrash() const;
    void showInFinder() const;
    void showInFinder(bool selectLastComponent) const;
    void openWithAssociatedApp() const;
    // Starts the application (its desktop entry's URL) on the file; failures are ignored.
    void openUrlWithApp(const QUrl &app) const;
    void openTerminalAt() const;

    virtual std::shared_ptr<FSFileInfo> info() const;

private:
    QString m_path;
};

std::shared_ptr<FSstr> asFS(const QString &path);

} // namespace Vodoziriru
