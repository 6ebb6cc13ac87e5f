/*
 * Compiles patterns, reports pattern errors and replaces matches by template. Replacement walks
 * the matches from left to right, copying the text between them and expanding the template anew
 * for each match.
 */
#include "Vodoziriru/Extensions/RegularExpression.h"

namespace Vodoziriru {

QRegularExpression makeRegularExpression(const QString &pattern, bool caseInsensitive)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

Error regularExpressionError(const QRegularExpression &expression)
{
    return Error(QStringLiteral("QRegularExpression"), 2048,
        { { QStringLiteral("NSLocalizedDescription"), expression.errorString() },
            { QStringLiteral("pattern"), expression.pattern() },
            { QStringLiteral("offset"), expression.patternErrorOffset() } });
}

QString expandTemplate(const QRegularExpressionMatch &match, QStringView replacementTemplate)
{
    const int groups = match.regularExpression().captureCount();
    QString out;
    out.reserve(replacementTemplate.size());
    const qsizetype n = replacementTemplate.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = replacementTemplate[i];
        // A backslash at the very end has nothing to escape and falls through to be copied as it
        // is, as does a "$" without a digit after it.
        if (c == u'\\' && i + 1 < n) {
            out += replacementTemplate[++i];
        } else if (c == u'$' && i + 1 < n && replacementTemplate[i + 1].isDigit()
            && replacementTemplate[i + 1].unicode() < 0x80) {
            int group = replacementTemplate[++i].digitValue();
            // Takes another digit only while the number still names a group: with one group "$12"
            // is group 1 followed by "2", with twelve it is group 12. The ASCII check is needed
            // because isDigit() also accepts digits of other scripts.
            while (i + 1 < n && replacementTemplate[i + 1].unicode() < 0x80
                && replacementTemplate[i + 1].isDigit()
                && group * 10 + replacementTemplate[i + 1].digitValue() <= groups) {
                group = group * 10 + replacementTemplate[++i].digitValue();
            }
            // A reference to a group the pattern lacks, such as "$3" with one group, adds nothing.
            if (group <= groups)
                out += match.capturedView(group);
        } else {
            out += c;
        }
    }
    return out;
}

QString replacingMatches(
    QStringView text, const QRegularExpression &expression, QStringView replacementTemplate)
{
    QString out;
    // End of the last match in the text: replacing "1" in "a1b" copies "a", moves this to 2, and
    // leaves "b" for the tail.
    qsizetype copied = 0;
    bool matched = false;
    auto it = expression.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += text.sliced(copied, match.capturedStart() - copied);
        out += expandTemplate(match, replacementTemplate);
        copied = match.capturedEnd();
        matched = true;
    }
    if (!matched)
        return text.toString();
    out += text.sliced(copied);
    return out;
}

} // namespace Vodoziriru
