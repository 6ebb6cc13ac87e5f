#pragma once

#include <QColor>
#include <QImage>

#include <functional>
#include <optional>

namespace MoreUI {

// The loupe's owner, as the loupe sees it: where moves and the end of a
// sampling run are reported.
class ZeqColorSamplerDelegate
{
public:
    using SelectionHandler = std::function<void(std::optional<QColor>)>;
    using LocationHandler = std::function<void(const QImage &, const QColor &)>;

    virtual ~ZeqColorSamplerDelegate() = default;
    // Ends the sampling run with the picked colour, or none when cancelled.
    virtual void finishSampling(std::optional<QColor> color) = 0;
    // Receives the loupe's picture and its centre colour at every move; may be empty.
    virtual const LocationHandler &locationChangedBlock() const = 0;
};

} // namespace MoreUI
