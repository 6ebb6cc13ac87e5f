#pragma once

#include <QImage>
#include <QString>

namespace MoreUI {

// Images of the program's resources: files by name and type under the
// bundle folder, with the asset catalogue folder (images by bare name) as
// the fallback. Names holding "/" or ".." are refused and give a null image.
class BundleImages
{
public:
    explicit BundleImages(
        QString bundleRoot = QStringLiteral(":/images"), QString catalogueRoot = QStringLiteral(":/assets"));

    // "<bundle>/<name>.<type>" when it holds an image, else the catalogue's "<name>".
    QImage packageResource(const QString &name, const QString &type) const;
    // The desktop icon theme's image of that name, else the catalogue's.
    QImage named(const QString &name) const;

private:
    QImage fromCatalogue(const QString &name) const;

    QString m_bundleRoot;
    QString m_catalogueRoot;
};

} // namespace MoreUI
