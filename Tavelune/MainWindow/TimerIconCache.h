#pragma once

#include "Tavelune/MainWindow/TimeWrapper.h"

#include <QImage>

#include <functional>

namespace Tavelune {

// The last drawn tray and task-bar countdown images, each with the figures it
// shows: an image is drawn again only for other figures. A drawing that fails
// gives a null image and leaves the slot as it was. Main thread.
class TimerIconCache
{
public:
    // The task-bar icon's artwork under the figures, 256 by 256; the bundled one
    // by default. Read at the first drawing and kept; a null image is asked for again.
    using BaseImage = std::function<QImage()>;

    // The side of the tray images, which the tray scales to its slot.
    static constexpr int menubarSide = 64;

    explicit TimerIconCache(BaseImage base = {});

    static TimerIconCache &shared();

    // Tray images are square: the minutes over the seconds on a dark rounded
    // tile, with a small triangle pointing down while counting down and up in overtime.
    QImage menubarImage(const TimeWrapper &time);
    // The figures, big minutes over smaller seconds, drawn on the artwork, 256 by 256.
    QImage dockImage(const TimeWrapper &time);

    int drawings() const { return m_drawings; }

    static QImage drawMenubarCountdown(const TimeWrapper &time);
    QImage drawDockCountdown(const TimeWrapper &time) const;

private:
    struct Slot
    {
        TimeWrapper time;
        QImage image;
    };

    // The slot's image when it shows `time`, else a new drawing kept in the slot.
    QImage cached(Slot &slot, const TimeWrapper &time, const std::function<QImage()> &draw);

    BaseImage m_base;
    mutable QImage m_baseImage;
    Slot m_menubar;
    Slot m_dock;
    int m_drawings = 0;
};

} // namespace Tavelune
