#pragma once

#include "Vodoziriru/Flow/Future.h"

#include <QHashFunctions>
#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>

#include <variant>

namespace Vodoziriru {

// An installed application paired with the file it is meant to open: the
// applications that can open a file, their names and icons, and opening the
// file in one. The desktop's file viewer stands among them as an application
// that shows the file in its folder instead. An application is named by the
// file URL of its desktop entry.
struct MacApp
{
    QUrl appURL;
    QUrl fileURL;

    const QUrl &id() const { return appURL; }
    QString displayName() const;
    QIcon icon() const;

    // The file viewer: the desktop entry of the default application for
    // folders, or a fixed entry URL when the desktop names none.
    static QUrl finderURL();

    // Opens the file in the application on the "MacApp" shared pool's queue;
    // the work starts at once and a failure also lands in that pool's errors.
    std::shared_ptr<Flow::Future<std::monostate>> open() const;

    // The applications that can open the file, the default first; with
    // withFinder, the file viewer before them.
    static QList<MacApp> list(const QUrl &fileURL, bool withFinder);

    bool operator==(const MacApp &) const = default;
};

inline size_t qHash(const MacApp &app, size_t seed = 0)
{
    return qHashMulti(seed, app.appURL, app.fileURL);
}

} // namespace Vodoziriru

template <> struct std::hash<Vodoziriru::MacApp>
{
    size_t operator()(const Vodoziriru::MacApp &app) const noexcept { return qHash(app); }
};
