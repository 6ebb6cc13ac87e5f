/*
 * Loads the hidden names from the user defaults at construction and shares one instance, which is
 * created on first use and never deleted.
 */
#include "Tavelune/MainWindow/Ports/StatsBlockVisibility.h"

#include "Platform/UserDefaults.h"

namespace Tavelune {

StatsBlockVisibility::StatsBlockVisibility()
{
    QStringList names;
    const auto stored = Platform::UserDefaults::standard().array(QString::fromLatin1(defaultsKey));
    for (const QVariant &name : stored.value_or(QVariantList()))
        names << name.toString();
    names.sort();
    // Removing duplicates keeps the sorted order.
    names.removeDuplicates();
    hidden.set(names);
}

StatsBlockVisibility &StatsBlockVisibility::shared()
{
    static StatsBlockVisibility *instance = new StatsBlockVisibility;
    return *instance;
}

} // namespace Tavelune
