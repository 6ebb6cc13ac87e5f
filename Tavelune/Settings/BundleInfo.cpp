/*
 * Fetches one entry of a bundle's information dictionary and accepts it only when stored as a
 * string, so a number stored under the key also gives the warning sign.
 */
#include "Tavelune/Settings/BundleInfo.h"

namespace Tavelune {

QString infoString(const Vodoziriru::Bundle &bundle, const QString &key)
{
    const QVariantMap &info = bundle.infoDictionary();
    const auto found = info.constFind(key);
    if (found == info.constEnd() || found->typeId() != QMetaType::QString)
        return QStringLiteral("\u26a0\ufe0f");
    return found->toString();
}

} // namespace Tavelune
