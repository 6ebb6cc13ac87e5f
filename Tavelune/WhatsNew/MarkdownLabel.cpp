/*
 * Turns markdown into a styled text document, paints that document over the widget and opens links
 * clicked in it. build() does the parsing and styling in one go; it runs at construction and again
 * when the palette or font changes, because colours and font are written into the document itself.
 * The document wraps at the widget's width, which resizeEvent() keeps in step, while
 * heightForWidth() measures a copy. Painting starts at the widget's corner, so mouse positions
 * serve directly as document positions.
 */
#include "Tavelune/WhatsNew/MarkdownLabel.h"

#include "Tavelune/About/AppLinks.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace Tavelune {

MarkdownLabel::MarkdownLabel(const QString &markdown, Look look, QWidget *parent)
    : QWidget(parent)
    , m_markdown(markdown)
    , m_look(std::move(look))
{
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change over links.
    setMouseTracking(true);
    setAccessibleName(markdown);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Tells layouts that the height follows from the width, as narrower text wraps into more
    // lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Removes the document's default margin, so the measured height is that of the text alone.
    m_document.setDocumentMargin(0);
    build();
}

void MarkdownLabel::build()
{
    // Without MarkdownNoHTML, Qt renders raw HTML inside markdown.
    m_document.setMarkdown(m_markdown,
        QTextDocument::MarkdownFeatures(
            QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    // Pictures would be fetched from wherever their address points; they are dropped.
    QList<std::pair<int, int>> pictures;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.append({ it.fragment().position(), it.fragment().length() });
    QTextCursor cursor(&m_document);
    // Removed from the last to the first, so that earlier positions stay right: with pictures of
    // length 1 at 5 and 12, deleting the one at 5 first would move the other to 11.
    for (auto it = pictures.crbegin(); it != pictures.crend(); ++it) {
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    QFont font = this->font();
    font.setPointSizeF(m_look.fontSize);
    font.setWeight(m_look.weight);
    m_document.setDefaultFont(font);
    // An unset colour in the look falls back to the palette, which is why a palette change needs a
    // rebuild.
    const QColor text = m_look.textColor.isValid() ? m_look.textColor : palette().color(QPalette::WindowText);
    const QColor link = m_look.linkColor.isValid() ? m_look.linkColor : palette().color(QPalette::Link);

    cursor.select(QTextCursor::Document);
    QTextBlockFormat paragraph;
    // Qt wants a percentage here: a multiple of 1.35 becomes 135.
    paragraph.setLineHeight(m_look.lineHeightMultiple * 100, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(paragraph);
    struct Run
    {
        int position, length;
        bool isLink;
    };
    // Collected before any change, since merging formats can alter the fragments being walked, and
    // after the pictures are gone, since their removal shifts positions.
    QList<Run> runs;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.append(
                { it.fragment().position(), it.fragment().length(), it.fragment().charFormat().isAnchor() });
    for (const Run &run : runs) {
        QTextCharFormat format;
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        format.setForeground(run.isLink ? link : text);
        format.setFontUnderline(false);
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        // Merging rather than replacing keeps the link address in the format, which linkAt()
        // needs. The full set of font properties evens out bold and italic text.
        cursor.mergeCharFormat(format);
    }
    // Before the widget has a width, -1 leaves the lines unwrapped.
    m_document.setTextWidth(width() > 0 ? width() : -1);
    updateGeometry();
    update();
}

bool MarkdownLabel::isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // A relative address has an empty scheme and is turned down, as is a file address.
    return url.isValid() && (scheme == u"https" || scheme == u"http" || scheme == u"mailto");
}

std::optional<QUrl> MarkdownLabel::linkAt(const QPointF &point) const
{
    // anchorAt hits only a glyph under the point, not the space beside a line.
    const QString anchor = m_document.documentLayout()->anchorAt(point);
    if (anchor.isEmpty())
        return std::nullopt;
    // Strict parsing rejects a malformed address, where the tolerant mode would try to repair it.
    const QUrl url(anchor, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

int MarkdownLabel::heightForWidth(int width) const
{
    if (width <= 0)
        return 0;
    // Measured on a clone so that a layout trying out widths does not rewrap the text being
    // painted.
    std::unique_ptr<QTextDocument> copy(m_document.clone());
    copy->setTextWidth(width);
    // Rounded up, as 40.2 cut to 40 would clip the last line.
    return int(std::ceil(copy->size().height()));
}

QSize MarkdownLabel::sizeHint() const
{
    const int w = width() > 0 ? width() : 300;
    return { w, heightForWidth(w) };
}

void MarkdownLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    m_document.documentLayout()->draw(&painter, context);
}

void MarkdownLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_document.setTextWidth(width());
}

void MarkdownLabel::mouseMoveEvent(QMouseEvent *event)
{
    const auto link = linkAt(event->position());
    setCursor(link && isOpenableLink(*link) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void MarkdownLabel::mousePressEvent(QMouseEvent *event)
{
    // A press anywhere else, or on a link that may not be opened, goes to the base class, which
    // lets it pass on to the parent.
    if (event->button() == Qt::LeftButton)
        if (const auto link = linkAt(event->position()); link && isOpenableLink(*link)) {
            AppLinks::open(*link);
            event->accept();
            return;
        }
    QWidget::mousePressEvent(event);
}

void MarkdownLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // build() sets neither the widget's font nor its palette, so it cannot trigger this event
    // again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        build();
}

} // namespace Tavelune
