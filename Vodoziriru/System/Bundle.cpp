#include "Vodoziriru/System/Bundle.h"

namespace Vodoziriru {

namespace {
const QString warningSign = QStringLiteral("\u26A0\uFE0F");
}

Bundle::Bundle(QVariantMap infoDictionary)
    : m_info(std::move(infoDictionary))
{
}

const Bundle &Bundle::main()
{
    // QStringLiteral needs string literals, so each macro must expand to a quoted string.
    static const Bundle bundle(QVariantMap {
        { QStringLiteral("CFBundleName"), QStringLiteral(VODOZIRIRU_BUNDLE_NAME) },
        { QStringLiteral("CFBundleVersion"), QStringLiteral(VODOZIRIRU_BUNDLE_BUILD) },
        { QStringLiteral("CFBundleShortVersionString"), QStringLiteral(VODOZIRIRU_BUNDLE_VERSION) },
        { QStringLiteral("CFBundleIdentifier"), QStringLiteral(VODOZIRIRU_BUNDLE_IDENTIFIER) },
        { QStringLiteral("NSHumanReadableCopyright"), QStringLiteral(VODOZIRIRU_BUNDLE_COPYRIGHT) },
    });
    return bundle;
}

QString Bundle::text(const char *key) const
{
    const QVariant value = m_info.value(QLatin1String(key));
    // The type is compared exactly: a number stored under the key gives the sign and is not
    // converted to text.
    return value.typeId() == QMetaType::QString ? value.toString() : warningSign;
}

QString Bundle::appName() const { return text("CFBundleName"); }
QString Bundle::appBuild() const { return text("CFBundleVersion"); }
QString Bundle::appVersionLong() const { return text("CFBundleShortVersionString"); }

QString Bundle::copyright() const
{
    return text("NSHumanReadableCopyright").replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

} // namespace Vodoziriru
