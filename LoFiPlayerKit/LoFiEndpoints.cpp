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
    url.setPath(path);
    return url;
}

namespace {
int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
}
} // namespace

QString LoFiEndpoints::originText(const QUrl &base)
{
    QUrl origin = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    if (origin.port() == effectivePort(origin.adjusted(QUrl::RemovePort)))
        origin.setPort(-1);
    return origin.toString(QUrl::FullyEncoded);
}

bool LoFiEndpoints::sameOrigin(const QUrl &a, const QUrl &b)
{
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

} // namespace LoFiPlayerKit
