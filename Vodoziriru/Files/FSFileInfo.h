#pragma once

#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QMimeType>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace Vodoziriru {

class FSstr;

// Answers questions about the item an FSstr names: name, kind, dates, size,
// icons and thumbnails. Each answer is read from the file system when asked.
class FSFileInfo
{
public:
    explicit FSFileInfo(std::shared_ptr<const FSstr> obj);
    virtual ~FSFileInfo() = default;

    const std::shared_ptr<const FSstr> &obj() const { return m_obj; }
    virtual const QString &path() const;

    // The last non-empty component, or "failedToGetName".
    QString name() const;
    bool isDirectory() const;
    bool isExecutable() const;
    bool isPackage() const;
    // The file kind for the last "."-separated piece taken as an extension.
    std::optional<QMimeType> mimeType() const;
    // Search-index metadata; this system keeps none, so these are absent.
    std::optional<QDateTime> addedToFSDate() const;
    QVariantMap getAttributes() const;
    // The later of the last access and the last change, in whole seconds.
    std::optional<QDateTime> lastUseDate() const;
    std::optional<QDateTime> creationDate() const;
    std::optional<QDateTime> modificationDate() const;
    std::optional<quint64> fileSizeBytes() const;
    // " - " and the size as people read it; nothing for a folder.
    std::optional<QString> fileSizeString() const;
    bool isHidden() const;
    // The theme's icon for the file's kind.
    QIcon icon() const;
    QImage hiresIcon(int size) const;
    QImage hiresIcon(double size) const { return hiresIcon(int(size)); }
    // A scaled picture of an image file, else hiresIcon().
    QImage hiresThumbnail(int size) const;
    QImage hiresThumbnail(double size) const { return hiresThumbnail(int(size)); }

private:
    std::optional<QVariant> attribute(const char *key) const;

    std::shared_ptr<const FSstr> m_obj;
};

} // namespace Vodoziriru
