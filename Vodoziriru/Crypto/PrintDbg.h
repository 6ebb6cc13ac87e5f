#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Vodoziriru {

// Debug-printing entry points kept for callers; they print nothing. The values
// to print travel as one list, since a C++ pack cannot precede named options.
inline void printDbg(const QVariantList &items, const QString &separator = QStringLiteral(" "),
    const QString &terminator = QStringLiteral("\n"), int depth = 0, bool displayDetails = false)
{
    Q_UNUSED(items);
    Q_UNUSED(separator);
    Q_UNUSED(terminator);
    Q_UNUSED(depth);
    Q_UNUSED(displayDetails);
}

inline void printDbgAdv(const QVariantList &items, const QString &separator = QStringLiteral(" "),
    bool displayStack = false, const QStringList &excludeFuncNames = {}, int maxDepth = 0)
{
    Q_UNUSED(items);
    Q_UNUSED(separator);
    Q_UNUSED(displayStack);
    Q_UNUSED(excludeFuncNames);
    Q_UNUSED(maxDepth);
}

// Fragments of symbol names whose frames a stack print skips: the flow core's
// plumbing, library callbacks, runtime entry points, compiler-made frames and
// queue, event-loop and thread-start frames. Created once on first use.
const QStringList &printDbgExcludeFuncNames();

} // namespace Vodoziriru
