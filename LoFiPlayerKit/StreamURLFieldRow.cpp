/*
 * Shows a labelled link field with a paste button and, below them, an error line whose appearance
 * shakes the field. The field is in no layout: it is a child of m_shakeHost, which the row's
 * layout places, and placeField positions it inside that host on every animation step and every
 * resize of the host. setErrorText starts the animation, and paste puts its text into the field
 * through setUrl.
 */
#include "LoFiPlayerKit/StreamURLFieldRow.h"

#include "LoFiPlayerKit/FormGlyph.h"
#include "LoFiPlayerKit/FormStyle.h"
#include "MoreUI/Helpers/Cursor.h"
#include "MoreUI/Helpers/NameToolTip.h"
#include "MoreUI/Localization/Localized.h"
#include "LoFiPlayerKit/Shake.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace LoFiPlayerKit {

namespace {

// In pixels. As the animated value goes from 0 to 1, the field swings to +6 at 0.25, passes 0 at
// 0.5, reaches -6 at 0.75 and ends at 0.
constexpr double shakeAmplitude = 6;
constexpr double shakesPerUnit = 2;

// The square paste button: a clipboard glyph on the field's surface.
class PasteButton final : public QAbstractButton
{
public:
    explicit PasteButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const FormStyle style = FormStyle::from(palette());
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.fillPath(shape, style.surface(isDown() ? 0.14 : 0.06));
        p.strokePath(shape, QPen(style.surface(0.2), 1));
        // A 14 px glyph in the 30 px button leaves 8 px on each side.
        drawGlyph(p, FormGlyph::clipboard, QRectF(8, 8, 14, 14), style.text);
    }
};

// The red glyph in front of the error message.
class ErrorGlyph final : public QWidget
{
public:
    explicit ErrorGlyph(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(12, 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        drawGlyph(p, FormGlyph::exclamationCircle, QRectF(rect()), FormStyle::from(palette()).error);
    }
};

QString placeholderLink()
{
    return QStringLiteral("https://www.youtube.com/watch?v=\u2026");
}

} // namespace

StreamURLFieldRow::StreamURLFieldRow(bool showsPasteAccessibilityLabel, int errorShakeTick, QWidget *parent)
    : QWidget(parent)
    , m_shakeHost(new QWidget(this))
    , m_field(new InlineStatusField(placeholderLink(), true, 10, 12, m_shakeHost))
    , m_paste(new PasteButton(this))
    , m_errorRow(new QWidget(this))
    , m_errorLabel(new QLabel(m_errorRow))
    , m_errorShakeTick(errorShakeTick)
{
    const FormStyle style = FormStyle::from(palette());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *label = new QLabel(MoreUI::localized(QStringLiteral("YouTube URL")), this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(FormStyle::font(11));
    QPalette secondary = label->palette();
    secondary.setColor(QPalette::WindowText, style.secondaryText);
    label->setPalette(secondary);
    column->addWidget(label);
    m_field->edit()->setAccessibleName(label->text()); // read by the label above it

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Having no layout, the host gets no size from its child, so the field's height is copied to
    // it.
    m_shakeHost->setFixedHeight(m_field->height());
    m_shakeHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_shakeHost->installEventFilter(this);
    row->addWidget(m_shakeHost, 1);
    // Named by its tooltip's text, it is not read again as its description.
    if (showsPasteAccessibilityLabel)
        MoreUI::setNameWithToolTip(*m_paste, MoreUI::localized(QStringLiteral("Paste from Clipboard")));
    else
        MoreUI::setHelpVerbatim(m_paste, MoreUI::localized(QStringLiteral("Paste from Clipboard")));
    row->addWidget(m_paste);
    column->addLayout(row);

    auto *errorLine = new QHBoxLayout(m_errorRow);
    errorLine->setContentsMargins(0, 0, 0, 0);
    errorLine->setSpacing(6);
    errorLine->addWidget(new ErrorGlyph(m_errorRow));
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setFont(FormStyle::font(11));
    QPalette red = m_errorLabel->palette();
    red.setColor(QPalette::WindowText, style.error);
    m_errorLabel->setPalette(red);
    errorLine->addWidget(m_errorLabel, 1);
    // A hidden row takes no space in the column, so the form grows only when there is an error to
    // show.
    m_errorRow->hide();
    column->addWidget(m_errorRow);

    m_shake.setDuration(120);
    m_shake.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_shake, &QVariantAnimation::valueChanged, this, [this] { placeField(); });
    connect(m_paste, &QAbstractButton::clicked, this, &StreamURLFieldRow::paste);
    connect(m_field, &InlineStatusField::textChanged, this, &StreamURLFieldRow::urlChanged);
}

void StreamURLFieldRow::setUrl(const QString &url)
{
    m_field->setText(url);
}

void StreamURLFieldRow::setErrorText(const std::optional<QString> &errorText)
{
    // Setting the same message again does not shake the field; the text has to be cleared or
    // changed in between.
    if (errorText == m_errorText)
        return;
    m_errorText = errorText;
    m_field->setError(errorText.has_value());
    m_errorLabel->setText(errorText.value_or(QString()));
    m_errorRow->setVisible(errorText.has_value());
    if (!errorText)
        return;
    ++m_errorShakeTick;
    // A shake still running is ended first, so the new one starts from its own range.
    m_shake.stop();
    // Each error moves the range on by one: from a tick of 0 the first runs from 0 to 1, the
    // second from 1 to 2. Both ends are whole numbers, where the sine is 0, so the field starts
    // and finishes at rest.
    m_shake.setStartValue(double(m_errorShakeTick - 1));
    m_shake.setEndValue(double(m_errorShakeTick));
    m_shake.start();
}

void StreamURLFieldRow::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    QString text;
    // A copied link can come as a list of URLs as well as text; the list is preferred and only its
    // first entry is used.
    if (data->hasUrls() && !data->urls().isEmpty())
        text = data->urls().constFirst().toString();
    else if (data->hasText())
        text = data->text();
    text = text.trimmed();
    // A clipboard with only blanks, or with neither URLs nor text, leaves the current link in
    // place.
    if (!text.isEmpty())
        setUrl(text);
}

void StreamURLFieldRow::placeField()
{
    // Outside a running shake the value is 0, so a resize puts the field at its resting place
    // whatever the last animation left behind.
    const double value
        = m_shake.state() == QAbstractAnimation::Running ? m_shake.currentValue().toDouble() : 0.0;
    // Rounded to whole pixels: a value of 0.1 gives 6 x sin(0.2 pi), about 3.53, and so an offset
    // of 4.
    const int offset = int(std::lround(shakeOffset(shakeAmplitude, shakesPerUnit, value)));
    // The width stays that of the host, so at an offset of 6 the field's last 6 px are clipped at
    // the host's right edge.
    m_field->setGeometry(offset, 0, m_shakeHost->width(), m_shakeHost->height());
}

bool StreamURLFieldRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_shakeHost && event->type() == QEvent::Resize)
        placeField();
    // The event is only observed and goes on to the host through the base class's answer.
    return QWidget::eventFilter(watched, event);
}

} // namespace LoFiPlayerKit
