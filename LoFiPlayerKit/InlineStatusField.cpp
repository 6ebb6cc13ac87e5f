/*
 * Wraps a frameless, transparent line edit in a widget that paints the border, background and
 * validity mark itself. Resizing places the edit between the two insets and leaves a column free
 * for the mark, if there is one. The error border is one animated value from 0 to 1 that
 * paintEvent() turns into both colour and width, while validity is a separate state shown by the
 * mark.
 */
#include "LoFiPlayerKit/InlineStatusField.h"

#include "LoFiPlayerKit/FormGlyph.h"
#include "LoFiPlayerKit/FormStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace LoFiPlayerKit {

namespace {
constexpr int fieldHeight = 30;
// The mark's 18 px and the 6 px margin to its right, as paintEvent() places it.
constexpr int statusColumn = 24;
constexpr int markSize = 18;

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
} // namespace

InlineStatusField::InlineStatusField(const QString &placeholder, bool showsTrailingStatus, int leadingInset,
    int trailingInset, QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_showsTrailingStatus(showsTrailingStatus)
    , m_leadingInset(leadingInset)
    , m_trailingInset(trailingInset)
{
    setFixedHeight(fieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAccessibleName(placeholder); // read as the field's title; a caller may name it otherwise
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette transparent = m_edit->palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(transparent);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &InlineStatusField::textChanged);

    m_border.setDuration(150);
    m_border.setEasingCurve(QEasingCurve::InOutQuad);
    m_border.setStartValue(0.0);
    m_border.setEndValue(0.0);
    connect(&m_border, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void InlineStatusField::setText(const QString &text)
{
    // Setting equal text again would move the cursor to the end and clear the selection and undo
    // history.
    if (text != m_edit->text())
        m_edit->setText(text);
}

void InlineStatusField::setValid(std::optional<bool> valid)
{
    if (valid == m_valid)
        return;
    m_valid = valid;
    update();
}

void InlineStatusField::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    m_border.stop();
    // The fade starts from the value on screen, so clearing an error at 0.4 runs from 0.4 to 0
    // without a jump.
    m_border.setStartValue(m_border.currentValue().toDouble());
    m_border.setEndValue(error ? 1.0 : 0.0);
    m_border.start();
}

void InlineStatusField::setShouldFocus(bool shouldFocus)
{
    // Acts on the change from false to true alone, so repeated true calls don't take the focus
    // back. While hidden, the wish is kept for showEvent().
    const bool rising = shouldFocus && !m_shouldFocus;
    m_shouldFocus = shouldFocus;
    if (rising && isVisible())
        m_edit->setFocus(Qt::OtherFocusReason);
}

void InlineStatusField::showEvent(QShowEvent *)
{
    if (m_shouldFocus)
        m_edit->setFocus(Qt::OtherFocusReason);
}

void InlineStatusField::resizeEvent(QResizeEvent *)
{
    const int trailing = m_trailingInset + (m_showsTrailingStatus ? statusColumn : 0);
    // With width 200, insets 8 and 4 and a status column, the edit gets 200 - 8 - 28 = 164 px; a
    // very narrow widget gives 0, not a negative width.
    m_edit->setGeometry(m_leadingInset, 4, std::max(0, width() - m_leadingInset - trailing), height() - 8);
}

void InlineStatusField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const FormStyle style = FormStyle::from(palette());
    const qreal t = m_border.currentValue().toDouble();
    const qreal line = 1.0 + 0.2 * t;
    // A stroke is centred on its path, so the box shrinks by half the line width on each side to
    // keep the outer half inside the widget.
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    p.fillPath(shape, style.surface(0.06));
    QColor errorBorder = style.error;
    errorBorder.setAlphaF(0.65f);
    p.strokePath(shape,
        QPen(mix(style.surface(0.2), errorBorder, t), line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // Tests whether a verdict exists, not whether it is true; a false one still gets its warning
    // mark.
    if (!m_showsTrailingStatus || !m_valid)
        return;
    const QRectF mark(width() - 6 - markSize, (height() - markSize) / 2.0, markSize, markSize);
    QColor color = *m_valid ? style.valid : style.warning;
    color.setAlphaF(0.9f);
    drawGlyph(p, *m_valid ? FormGlyph::checkmarkCircle : FormGlyph::warningTriangle, mark, color);
}

} // namespace LoFiPlayerKit
