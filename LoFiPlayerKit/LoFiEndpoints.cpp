/*
 * Keeps the endpoints in one object created on first use; current() returns a reference to it, so
 * setCurrent() shows through references already held.
 */
#include "LoFiPlayerKit/LoFiEndpoints.h"

namespace LoFiPlayerKit {

namespace {
LoFiEndpoints &currentEndpoints()
{
    static LoFiEndpoints endpoints;
    return endpoints;
}
} // namespace

const LoFiEndpoints &LoFiEndpoints::current()
{
    return currentEndpoints();
}

void LoFiEndpoints::setCurrent(const LoFiEndpoints &endpoints)
{
    currentEndpoints() = endpoints;
}

QUrl LoFiEndpoints::at(const QUrl &base, const QString &path)
{
    QUrl url = base;
    // Replaces just the path; a query has to be added by the caller.
    url.setPath(path);
    return url;
}

} // namespace LoFiPlayerKit
