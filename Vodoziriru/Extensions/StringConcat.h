#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace Vodoziriru {

// The parts joined into one text, with one allocation.
inline QString concat(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (QStringView p : parts)
        size += p.size();
    QString out;
    out.reserve(size);
    for (QStringView p : parts)
        out.append(p);
    return out;
}

} // namespace Vodoziriru
