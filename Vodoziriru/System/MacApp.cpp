/*
 * Pairs applications with a file and opens it through Workspace, or through FileViewer when the
 * application is the desktop's file viewer. list() builds the pairs and open() later acts on one;
 * both recognise the viewer by comparing with finderURL(), so that address must come out the same
 * in both places.
 */
#include "Vodoziriru/System/MacApp.h"

#include "Vodoziriru/Files/FileViewer.h"
#include "Vodoziriru/Files/URL+.h"
#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Flow/PoolID.h"
#include "Vodoziriru/System/MimeApps.h"
#include "Vodoziriru/System/Workspace.h"

namespace Vodoziriru {

using namespace Qt::StringLiterals;

QString MacApp::displayName() const
{
    return Workspace::displayName(appURL);
}

QIcon MacApp::icon() const
{
    return Workspace::icon(urlPath(appURL));
}

QUrl MacApp::finderURL()
{
    if (const auto viewer = MimeApps::defaultApplication(u"inode/directory"_s))
        return fileUrl(viewer->path);
    return fileUrl(u"/usr/share/applications/org.freedesktop.FileManager1.desktop"_s);
}

std::shared_ptr<Flow::Future<std::monostate>> MacApp::open() const
{
    const std::shared_ptr<Flow::Pool> pool = Flow::PoolID { u"MacApp"_s }.pool();
    // The work captures a copy of this object, so the original may go away before the pool runs
    // it.
    auto future = pool->promise<std::monostate>(
        nullptr, [app = *this](const std::shared_ptr<Flow::Future<std::monostate>> &f) {
            // The viewer is asked to show the file in its folder, and the future then completes as
            // a success.
            if (app.appURL == finderURL()) {
                FileViewer::showItems({ app.fileURL });
                f->complete(std::monostate {});
                return;
            }
            const Result<void> opened = Workspace::open({ app.fileURL }, app.appURL);
            f->complete(opened ? Result<std::monostate>() : std::unexpected(opened.error()));
        });
    return future->failing(pool);
}

QList<MacApp> MacApp::list(const QUrl &fileURL, bool withFinder)
{
    QList<MacApp> apps;
    const QUrl finder = withFinder ? finderURL() : QUrl();
    if (withFinder)
        apps += MacApp { finder, fileURL };
    for (const QUrl &app : Workspace::urlsForApplications(fileURL)) {
        // The viewer may also be registered for this file, and is skipped here so that it appears
        // once. Without withFinder the compared URL is empty, and a viewer among the applications
        // stays in the list.
        if (app != finder)
            apps += MacApp { app, fileURL };
    }
    return apps;
}

} // namespace Vodoziriru
