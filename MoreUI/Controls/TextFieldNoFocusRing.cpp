/*
 * Ties a line edit to a published string in both directions and paints the box around it. The
 * user's edits go into the string, and the subscription carries its values back into the field.
 * The box belongs to the outer widget, so a focus change of the inner field has to trigger a
 * repaint here.
 */
#include "MoreUI/Controls/TextFieldNoFocusRing.h"

#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr double boxCornerRadius = 6;

} // namespace

TextFieldNoFocusRing::TextFieldNoFocusRing(const LocalizedStringKey &placeholder,
    Vodoziriru::Published<QString> &text, std::function<void()> onSubmit, QWidget *parent)
    : TextFieldNoFocusRing(placeholder.localized(), text, std::move(onSubmit), parent)
{ }

TextFieldNoFocusRing::TextFieldNoFocusRing(const QString &placeholder, Vodoziriru::Published<QString> &text,
    std::function<void()> onSubmit, QWidget *parent)
    : QWidget(parent)
    , m_field(new NoFocusRingTextField(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->addWidget(m_field);
    setFocusProxy(m_field);
    m_field->setFont(Fonts::text(13));
    m_field->setPlaceholderText(placeholder);
    // textEdited comes with the user's edits but not with setText(), so a value the sink puts into
    // the field isn't written back.
    connect(m_field, &QLineEdit::textEdited, this, [&text](const QString &typed) { text = typed; });
    connect(m_field, &NoFocusRingTextField::submitted, this, [onSubmit = std::move(onSubmit)] {
        if (onSubmit)
            onSubmit();
    });
    connect(m_field, &NoFocusRingTextField::focusChanged, this, qOverload<>(&QWidget::update));
    m_subscription = text.sink([this](const QString &value) {
        // After a keystroke the field already has this text; setting it again would send the
        // cursor to the end.
        if (m_field->text() != value)
            m_field->setText(value);
    });
}

QColor TextFieldNoFocusRing::borderColor() const
{
    const bool dark = colorScheme(this) == ColorScheme::dark;
    return m_field->hasFocus() ? SystemColors::quaternaryLabel(dark) : SystemColors::separator(dark);
}

void TextFieldNoFocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Half a pixel in, the 1-wide stroke covers 0 to 1 at the left edge instead of losing half its
    // width outside the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), boxCornerRadius, boxCornerRadius);
    painter.fillPath(box, palette().color(QPalette::Base));
    painter.setPen(QPen(borderColor(), 1));
    painter.drawPath(box);
}

} // namespace MoreUI
