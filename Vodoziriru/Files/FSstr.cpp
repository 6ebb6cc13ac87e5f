/*
 * Carries out actions on an item known by its path. Existence and removal are asked for by path
 * directly, while trash, viewer, application and terminal actions go through a temporary FSurl
 * made from the path, so their behaviour is decided there.
 */
#include "Vodoziriru/Files/FSstr.h"

#include "Vodoziriru/Files/FSFileInfo.h"
#include "Vodoziriru/Files/FSurl.h"
#include "Vodoziriru/Files/FileOps.h"
#include "Vodoziriru/Files/URL+.h"

#include <QFileInfo>

namespace Vodoziriru {

FSstr::FSstr(QString path)
    : m_path(std::move(path))
{ }

bool FSstr::exist() const
{
    return URL::exist(m_path);
}

Result<void> FSstr::delete_() const
{
    return delete_(m_path);
}

Result<void> FSstr::delete_(const QString &path) const
{
    return FileOps::removeItem(path);
}

// The true asks for the trash sound after a successful move.
Result<void> FSstr::deleteToTrash() const
{
    return FSurl(fileUrl(m_path)).deleteToTrash(true);
}

// A folder, or a link to one, is opened itself; anything else is selected in its parent.
void FSstr::showInFinder() const
{
    showInFinder(!QFileInfo(m_path).isDir());
}

void FSstr::showInFinder(bool selectLastComponent) const
{
    FSurl(fileUrl(m_path)).showInFinder(selectLastComponent);
}

void FSstr::openWithAssociatedApp() const
{
    FSurl(fileUrl(m_path)).openWithAssociatedApp();
}

void FSstr::openUrlWithApp(const QUrl &app) const
{
    FSurl(fileUrl(m_path)).openUrlWithApp(app);
}

void FSstr::openTerminalAt() const
{
    FSurl(fileUrl(m_path)).openTerminalAt();
}

std::shared_ptr<FSFileInfo> FSstr::info() const
{
    // The info keeps its object alive; an object not owned by a shared
    // pointer is described by an equal copy.
    std::shared_ptr<const FSstr> self = weak_from_this().lock();
    // The copy is a plain FSstr, even when the object is of a derived class.
    if (!self)
        self = std::make_shared<FSstr>(m_path);
    return std::make_shared<FSFileInfo>(std::move(self));
}

std::shared_ptr<FSstr> asFS(const QString &path)
{
    return std::make_shared<FSstr>(path);
}

} // namespace Vodoziriru
