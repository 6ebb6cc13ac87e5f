/*
 * Copies the runs of a StyledText into one QTextDocument and paints that document in the widget. A
 * change of text or font goes through rebuild(), which refills the document and asks for a new
 * layout and a repaint. Size queries work on a clone, so they leave the wrap width of the painted
 * document alone.
 */
#include "MoreUI/Controls/StyledTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextCursor>

#include <cmath>

namespace MoreUI {

StyledTextView::StyledTextView(const StyledText &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    m_document.setDocumentMargin(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    rebuild();
}

void StyledTextView::setText(const StyledText &text)
{
    m_text = text;
    rebuild();
}

void StyledTextView::rebuild()
{
    m_document.clear();
    m_document.setDefaultFont(font());
    QTextCursor cursor(&m_document);
    for (const StyledText::Run &run : m_text.text())
        cursor.insertText(run.text, run.format);
    updateGeometry();
    update();
}

QSizeF StyledTextView::measured(qreal width) const
{
    std::unique_ptr<QTextDocument> copy(m_document.clone());
    copy->setDocumentMargin(0);
    copy->setDefaultFont(font());
    copy->setTextWidth(width);
    return { copy->idealWidth(), copy->size().height() };
}

QSize StyledTextView::sizeHint() const
{
    // With no wrap width the ideal width is that of the longest line; rounding up, say 120.2 to
    // 121, keeps that line from wrapping.
    const QSizeF ideal = measured(-1);
    return { int(std::ceil(ideal.width())), int(std::ceil(ideal.height())) };
}

int StyledTextView::heightForWidth(int width) const
{
    return int(std::ceil(measured(width).height()));
}

void StyledTextView::paintEvent(QPaintEvent *)
{
    m_document.setTextWidth(width());
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document layout takes its default text colour from the Text role, while a bare widget's
    // text colour is WindowText.
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    m_document.documentLayout()->draw(&painter, context);
}

void StyledTextView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        rebuild();
    QWidget::changeEvent(event);
}

} // namespace MoreUI
