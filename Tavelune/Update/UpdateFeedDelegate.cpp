/*
 * Chooses the feed address: the bundle's own entry if it is a string, else one built from the
 * server name set at build time.
 */
#include "Tavelune/Update/UpdateFeedDelegate.h"

#include "Vodoziriru/System/Bundle.h"

namespace Tavelune {

QString UpdateFeedDelegate::feedURLString(const Vodoziriru::Bundle &bundle)
{
    const QVariant value = bundle.infoDictionary().value(QStringLiteral("SUFeedURL"));
    // The exact type is tested, so a number is not converted to text.
    return value.typeId() == QMetaType::QString ? value.toString() : defaultFeedURLString();
}

QString UpdateFeedDelegate::defaultFeedURLString()
{
    const QString server = QStringLiteral(TAVELUNE_UPDATE_SERVER);
    if (server.isEmpty())
        return {};
    return QStringLiteral("https://") + server + QStringLiteral("/updates/tavelune-appcast.xml");
}

} // namespace Tavelune
