#pragma once

#include <QString>

namespace Tavelune {

// One term of a help popover with its explanation, both string-table keys.
// The term names the entry: terms are unique within one button.
struct SettingsHelpItem
{
    QString term;
    QString text;
};

} // namespace Tavelune
