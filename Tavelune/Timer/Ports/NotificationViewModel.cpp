/*
 * Creates the one instance on the first call and does not delete it.
 */
#include "Tavelune/Timer/Ports/NotificationViewModel.h"

namespace Tavelune {

NotificationViewModel &NotificationViewModel::shared()
{
    static NotificationViewModel *instance = new NotificationViewModel;
    return *instance;
}

} // namespace Tavelune
