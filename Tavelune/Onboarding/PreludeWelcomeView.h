#pragma once

#include "Tavelune/Onboarding/PreludeScreenChrome.h"

namespace Tavelune {

// The first onboarding page: the greeting, the program's icon and one line
// about what the program does. It has no controls of its own.
class PreludeWelcomeView final : public PreludeScreenChrome
{
    Q_OBJECT
public:
    explicit PreludeWelcomeView(QWidget *parent = nullptr);
};

} // namespace Tavelune
