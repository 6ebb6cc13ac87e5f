#pragma once

#include "Tavelune/Stats/StatsProject.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

class QMenu;

namespace Tavelune {

// The menu items that choose Free Flow or one project: the Free Flow item,
// then, when there are projects, a separator and one item per project in the
// given order, each with its colour dot. The item of `selection` is checked
// (Free Flow when it is absent; none when it names no listed project).
// Choosing an item hands its value to `choose`; what that does is the caller's.
class ProjectChoicePickers final
{
public:
    using Choose = std::function<void(const std::optional<QUuid> &)>;

    ProjectChoicePickers() = delete;

    static void addTo(QMenu &menu, const std::optional<QUuid> &selection, const QList<StatsProject> &projects,
        const Choose &choose);
};

} // namespace Tavelune
