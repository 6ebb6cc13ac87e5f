/*
 * Lets Qt elide the text, then removes the white space just before the ellipsis.
 */
#include "MoreUI/Painting/ElidedText.h"

namespace MoreUI {

QString elidedRight(const QFontMetricsF &metrics, const QString &text, qreal width)
{
    QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    // Tested first, so a text that fits keeps an ellipsis of its own and the spaces before it.
    if (shown == text)
        return shown;
    const QString ellipsis = shown.endsWith(QChar(0x2026)) ? QString(QChar(0x2026))
        : shown.endsWith(QLatin1String("..."))             ? QStringLiteral("...")
                                                           : QString();
    // Without a recognised ellipsis at the end there is nothing to tidy.
    if (ellipsis.isEmpty())
        return shown;
    qsizetype end = shown.size() - ellipsis.size();
    const qsizetype cut = end;
    while (end > 0 && shown.at(end - 1).isSpace())
        --end;
    if (end == cut)
        return shown;
    shown.remove(end, cut - end);
    return shown;
}

} // namespace MoreUI
