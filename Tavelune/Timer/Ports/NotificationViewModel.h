#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

namespace Tavelune {

// The small notification panel's model: the panel blinks whenever `signal`
// changes; its value carries no meaning.
class NotificationViewModel final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    static NotificationViewModel &shared();

    Vodoziriru::Published<bool> signal { this, false };
};

} // namespace Tavelune
