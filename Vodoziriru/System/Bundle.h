#pragma once

#include <QString>
#include <QVariantMap>

namespace Vodoziriru {

// Facts about the running program, read from its information dictionary. The
// main bundle's dictionary is made from the build's settings under the keys
// "CFBundleName", "CFBundleVersion", "CFBundleShortVersionString",
// "CFBundleIdentifier" and "NSHumanReadableCopyright".
class Bundle
{
public:
    explicit Bundle(QVariantMap infoDictionary);

    static const Bundle &main();

    const QVariantMap &infoDictionary() const { return m_info; }

    // Each text falls back to a warning sign when the key is absent or not a text.
    QString appName() const;
    QString appBuild() const;
    QString appVersionLong() const;
    // Escaped line breaks ("\n" written as two characters) become line feeds.
    QString copyright() const;

private:
    QString text(const char *key) const;
    QVariantMap m_info;
};

} // namespace Vodoziriru
