#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace Tavelune {

// A filter chip being dragged sideways among the reorderable chips (the
// project chips and the Free Flow chip). Positions are x coordinates in the
// chip row's content, from the frames recorded before the drag began; only
// targetIndex changes while it runs.
struct ChipDrag
{
    struct Neighbour
    {
        QString chipID;
        std::optional<QUuid> projectID; // none for the Free Flow chip
        double midX = 0;
    };

    QString chipID;
    std::optional<QUuid> projectID;
    double width = 0;
    double baseCenter = 0;
    double startX = 0;
    int fromIndex = 0;
    std::vector<Neighbour> neighbours; // every other reorderable chip, in order
    int targetIndex = 0; // the insertion point among the neighbours, 0...neighbours.size()
    std::optional<QRectF> highlightRect; // the selected chip's frame when the drag began
    double minCenter = 0;
    double maxCenter = 0;

    // The dragged chip's centre for a pointer at `x`, kept inside the row's chips.
    double center(double x) const;
    // The insertion point for the centre `c`, starting from targetIndex: a
    // neighbour changes sides once the centre passes where it stands now.
    int targetFor(double c) const;
    // How far the neighbour `chip` stands aside at targetIndex; 0 for any other chip.
    double shift(const QString &chip) const;
    // The reorderable chips' order after a drop, the Free Flow chip as none.
    QList<std::optional<QUuid>> droppedOrder() const;
};

} // namespace Tavelune
