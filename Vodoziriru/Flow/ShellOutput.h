#pragma once

#include <QHash>
#include <QString>

namespace Vodoziriru::Flow {

// One chunk of text a running program wrote, tagged with its stream.
struct ShellOutput
{
    enum class Kind { std, err };

    Kind kind = Kind::std;
    QString text;

    // The design's cases std(_:) and err(_:).
    static ShellOutput makeStd(QString text) { return { Kind::std, std::move(text) }; }
    static ShellOutput makeErr(QString text) { return { Kind::err, std::move(text) }; }

    bool operator==(const ShellOutput &) const = default;
};

inline size_t qHash(const ShellOutput &output, size_t seed = 0)
{
    return qHashMulti(seed, int(output.kind), output.text);
}

} // namespace Vodoziriru::Flow
