#pragma once

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace MoreUI {

// One printf-style conversion of a format text, such as "%@", "%lld", "%2$@"
// or "%-8.2f". Length modifiers are read and dropped: every argument is kept at
// full width.
struct FormatSpecifier
{
    int argument = 0; // index into the argument list
    QChar conversion;
    bool leftAlign = false;
    bool forceSign = false;
    bool spaceSign = false;
    bool zeroPad = false;
    int width = 0;
    std::optional<int> precision;
};

// A run of a format text: literal text, or one conversion together with the
// characters it was written as (shown unchanged when its argument is missing).
struct FormatPiece
{
    QString text;
    std::optional<FormatSpecifier> specifier;
};

// Cuts a format text into literal runs and conversions. "%%" is one literal
// percent sign; a percent sign that starts no conversion this formatter knows
// ("%n", "%*d", "%" at the end) stays literal text.
std::vector<FormatPiece> parseFormat(const QString &format);

} // namespace MoreUI
