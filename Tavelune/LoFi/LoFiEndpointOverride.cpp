/*
 * Redirects five player endpoints to one http or https base address taken from the environment; an
 * unset, malformed or hostless value leaves them as they are.
 */
#include "Tavelune/LoFi/LoFiEndpointOverride.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"

#include <QUrl>

namespace Tavelune {

void applyLoFiEndpointOverride()
{
    if constexpr (!loFiEndpointOverrideRead)
        return;
    const QUrl base(qEnvironmentVariable("TAVELUNE_LOFI_ENDPOINT"), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty() || (base.scheme() != u"http" && base.scheme() != u"https"))
        return;
    // Starts from the current set and replaces the named fields.
    LoFiPlayerKit::LoFiEndpoints endpoints = LoFiPlayerKit::LoFiEndpoints::current();
    endpoints.api = endpoints.embed = endpoints.images = endpoints.oembed = endpoints.probe = base;
    LoFiPlayerKit::LoFiEndpoints::setCurrent(endpoints);
}

} // namespace Tavelune
