#pragma once

#include "Vodoziriru/Files/IntSize.h"

#include <QUrl>

#include <memory>
#include <optional>

namespace Vodoziriru {

class FSurl;

// Answers questions about the item an FSurl names.
class FSUrlFileInfo
{
public:
    explicit FSUrlFileInfo(std::shared_ptr<const FSurl> obj);
    virtual ~FSUrlFileInfo() = default;

    const std::shared_ptr<const FSurl> &obj() const { return m_obj; }
    virtual const QUrl &url() const;

    // A dot name, as file viewers hide them; false when there is no item.
    bool isHidden() const;
    bool isDirectory() const;
    bool isExecutable() const;
    // The pixel size of an image file; nothing for anything else.
    std::optional<IntSize> getImgDimensions() const;

private:
    std::shared_ptr<const FSurl> m_obj;
};

} // namespace Vodoziriru
