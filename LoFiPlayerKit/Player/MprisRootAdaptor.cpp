/*
 * Attaches the adaptor to the service object, its parent and owner.
 */
#include "LoFiPlayerKit/Player/MprisRootAdaptor.h"

namespace LoFiPlayerKit {

MprisRootAdaptor::MprisRootAdaptor(QObject *service)
    : QDBusAbstractAdaptor(service)
{ }

} // namespace LoFiPlayerKit
