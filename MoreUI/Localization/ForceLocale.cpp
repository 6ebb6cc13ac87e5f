/*
 * Compares identifiers as plain text before setting the root widget's locale, so "en" differs from
 * a current "en_US".
 */
#include "MoreUI/Localization/ForceLocale.h"

#include "MoreUI/Localization/Locale.h"

namespace MoreUI {

void forceLocale(QWidget &root, const std::optional<QString> &identifier)
{
    if (!identifier || Locale::current().identifier() == *identifier)
        return;
    root.setLocale(Locale(*identifier).qlocale());
}

} // namespace MoreUI
