/*
 * Breaks a text into lines for a given width, and takes both the height and the painting from that
 * one routine, so the two agree at the same width. Nothing is cached: the lines are laid out
 * afresh on each call.
 */
#include "Tavelune/Settings/LineLimitedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

namespace Tavelune {

LineLimitedLabel::LineLimitedLabel(const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(maxLines)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

QStringList LineLimitedLabel::lines(int width) const
{
    QStringList result;
    // No lines means a height of 0 from heightForWidth().
    if (width <= 0 || m_text.isEmpty())
        return result;
    const QFontMetrics metrics(font());
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a limit of 3 this holds once two lines are stored: the third takes all the
        // remaining text and is shortened if it does not fit. A limit of 0 skips the test.
        if (m_maxLines > 0 && result.size() == m_maxLines - 1) {
            // Line breaks and runs of spaces become single spaces, as the rest has to stand on one
            // line.
            const QString rest = m_text.mid(line.textStart()).simplified();
            result << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        result << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return result;
}

int LineLimitedLabel::heightForWidth(int width) const
{
    return int(lines(width).size()) * QFontMetrics(font()).lineSpacing();
}

QSize LineLimitedLabel::sizeHint() const
{
    // The spare pixel keeps a short text from wrapping at its own measured width. A text 500 wide
    // asks for 300 and the height its wrapped lines take there.
    const int width = std::min(QFontMetrics(font()).horizontalAdvance(m_text) + 1, 300);
    return { width, heightForWidth(width) };
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    return { 40, QFontMetrics(font()).lineSpacing() };
}

void LineLimitedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const int step = QFontMetrics(font()).lineSpacing();
    int y = 0;
    for (const QString &line : lines(width())) {
        painter.drawText(
            QRect(0, y, width(), step), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += step;
    }
}

void LineLimitedLabel::changeEvent(QEvent *event)
{
    // A new font changes both the line breaks and the line height, so the layout must ask for the
    // sizes again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace Tavelune
