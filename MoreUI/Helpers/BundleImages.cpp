/*
 * Turns a resource name into an image by trying candidates in order until one decodes, and gives a
 * null image when none does. Names are checked before they become part of a path, and both public
 * lookups end in the catalogue.
 */
#include "MoreUI/Helpers/BundleImages.h"

#include <QDir>
#include <QIcon>
#include <QImageReader>

namespace MoreUI {

namespace {

bool isPlainName(const QString &name)
{
    // Two dots in a row are refused wherever they stand, so "a..b" fails as well as "..".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1String(".."));
}

// The first image file of the catalogue entry: "<name>" itself or "<name>.<any type>".
QImage readFirstImage(const QString &root, const QString &name)
{
    const QDir dir(root);
    QImage image(dir.filePath(name));
    if (!image.isNull())
        return image;
    // Sorting by name makes the pick repeatable: "logo.png" is tried before "logo.svg", and a file
    // that does not decode gives way to the next.
    for (const QString &entry : dir.entryList({ name + QStringLiteral(".*") }, QDir::Files, QDir::Name)) {
        image = QImage(dir.filePath(entry));
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace

BundleImages::BundleImages(QString bundleRoot, QString catalogueRoot)
    : m_bundleRoot(std::move(bundleRoot))
    , m_catalogueRoot(std::move(catalogueRoot))
{ }

QImage BundleImages::fromCatalogue(const QString &name) const
{
    return isPlainName(name) ? readFirstImage(m_catalogueRoot, name) : QImage();
}

QImage BundleImages::packageResource(const QString &name, const QString &type) const
{
    // An empty type is allowed and means that `name` is already the whole file name.
    if (!isPlainName(name) || (!type.isEmpty() && !isPlainName(type)))
        return {};
    const QImage image(QDir(m_bundleRoot).filePath(type.isEmpty() ? name : name + QLatin1Char('.') + type));
    return image.isNull() ? fromCatalogue(name) : image;
}

QImage BundleImages::named(const QString &name) const
{
    if (!isPlainName(name))
        return {};
    const QIcon themed = QIcon::fromTheme(name);
    // Takes the first size the theme lists, or 64 by 64 when it lists none.
    if (!themed.isNull())
        return themed.pixmap(themed.availableSizes().value(0, QSize(64, 64))).toImage();
    return fromCatalogue(name);
}

} // namespace MoreUI
