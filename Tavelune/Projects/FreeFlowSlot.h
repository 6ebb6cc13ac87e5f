#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace Tavelune {

// Where the Free Flow entry (sessions without a project) sits among the active
// projects: directly after one project, before all of them or after all of them.
struct FreeFlowSlot
{
    enum class Kind { after, first, last };

    Kind kind = Kind::last;
    QUuid anchor; // the project it follows; null unless kind is after

    static FreeFlowSlot after(const QUuid &id) { return { Kind::after, id }; }
    static FreeFlowSlot first() { return { Kind::first, {} }; }
    static FreeFlowSlot last() { return { Kind::last, {} }; }

    // The slot of the Free Flow entry in a row of chips in display order, where
    // the absent entry stands for Free Flow.
    static FreeFlowSlot make(const QList<std::optional<QUuid>> &order);

    // The settings text: "first", "last" or the anchor's upper-case identifier text.
    QString storedText() const;
    // Exactly "first" gives first, an identifier text in either case gives after
    // it, anything else gives last. The anchor is not checked against the projects.
    static FreeFlowSlot fromStoredText(const QString &text);

    friend bool operator==(const FreeFlowSlot &, const FreeFlowSlot &) = default;
};

} // namespace Tavelune
