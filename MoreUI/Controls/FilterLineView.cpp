/*
 * Keeps the filter text in the bound string and the mode in one editing flag, and shows the parts
 * those two call for. Typing, submitting, clearing and type-to-filter write the string, and its
 * subscription copies the value into the field and the label and refreshes. Mode changes go
 * through setEditing, which refreshes at once but gives the field the focus only on a later turn
 * of the event loop. The window's key monitor is installed on show, with autofocus on, and removed
 * on hide.
 */
#include "MoreUI/Controls/FilterLineView.h"

#include "MoreUI/Controls/NoFocusRingTextField.h"
#include "MoreUI/Helpers/KeyCode.h"
#include "MoreUI/Helpers/KeyboardEventMonitor.h"
#include "MoreUI/Helpers/ViewHelpers.h"
#include "MoreUI/Helpers/WindowAccessor.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"
#include "MoreUI/Styles/Theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace MoreUI {

namespace {

constexpr double filterCornerRadius = 4;
constexpr double symbolSide = 16;

// A symbol button of the filter line, dimmed more while the line is not hovered.
class FilterLineButton final : public QAbstractButton
{
public:
    FilterLineButton(const QString &symbol, double hoverOpacity, double restOpacity, const bool &hover,
        QWidget *parent)
        : QAbstractButton(parent)
        , m_symbol(symbol)
        , m_hoverOpacity(hoverOpacity)
        , m_restOpacity(restOpacity)
        , m_hover(hover)
    {
        // A click on the button leaves the keyboard focus where it is, so the field keeps it while
        // editing.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

    // Leaves 5 at each side and 2 above and below the symbol, 26 by 20 in all; paintEvent places
    // the symbol by the same margins.
    QSize sizeHint() const override { return { int(symbolSide) + 10, int(symbolSide) + 4 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_hover ? m_hoverOpacity : m_restOpacity);
        SymbolIcons::paint(painter, QRectF(5, 2, symbolSide, symbolSide), m_symbol,
            palette().color(QPalette::WindowText));
    }

private:
    QString m_symbol;
    double m_hoverOpacity;
    double m_restOpacity;
    // Refers to the filter line's own flag, so both buttons change together. Writing the flag
    // repaints nothing by itself; the line has to update the buttons.
    const bool &m_hover;
};

// A colour at 40 % of its own alpha, as the filter's texts are drawn.
QColor dimmed(QColor color)
{
    color.setAlphaF(color.alphaF() * 0.4);
    return color;
}

// A null widget fails all three casts, so a window with no focus widget counts as having no text
// input.
bool isTextInput(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget);
}

// The general category of the first Unicode scalar; a lone surrogate counts as one.
QChar::Category firstScalarCategory(const QString &text)
{
    // The text must not be empty; startsEditing checks that first. A character outside the basic
    // plane, such as an emoji, is stored as two surrogates, and judged by the first alone it would
    // be turned down as Other_Surrogate.
    const QChar first = text.front();
    if (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        return QChar::category(QChar::surrogateToUcs4(first, text[1]));
    return first.category();
}

} // namespace

FilterLineView::FilterLineView(Vodoziriru::Published<QString> &str, FilterLineConfig config,
    Vodoziriru::Published<bool> &focusRequest, std::function<void()> submitAct, std::function<void()> onDownArrow,
    QWidget *parent)
    : QWidget(parent)
    , m_str(str)
    , m_config(config)
    , m_submitAct(std::move(submitAct))
    , m_onDownArrow(std::move(onDownArrow))
    , m_field(new NoFocusRingTextField(this))
    , m_label(new QLabel(this))
    , m_clear(new FilterLineButton(QStringLiteral("xmark.circle.fill"), 0.4, 0.2, m_hover, this))
    , m_search(new FilterLineButton(QStringLiteral("magnifyingglass.circle"), 0.5, 0.3, m_hover, this))
    , m_typeToFilter(quint32(KeyboardEventType::keyDown),
          [this](const KeyboardEvent &event, QWidget *) { return typeToFilter(event); })
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(13, 3, 13, 3); // 3 inside the frame, the frame 10 in from the sides
    layout->addWidget(m_field);
    layout->addWidget(m_label);
    layout->addWidget(m_clear);
    layout->addWidget(m_search);

    m_field->setPlaceholderText(localized(QStringLiteral("Filter")));
    m_field->setFont(Fonts::text(13));
    m_field->setMinimumWidth(int(fieldMinimumWidth(m_config.maxWidth)));
    m_field->setMaximumWidth(int(m_config.maxWidth));
    m_field->setTextMargins(10, 0, 10, 0);
    m_field->installEventFilter(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(Fonts::text(13));
    m_label->setContentsMargins(10, 2, 10, 2);
    m_label->installEventFilter(this);
    makeFullyIntaractable(m_label);
    dimTexts();
    for (QAbstractButton *button : { m_clear, m_search })
        button->installEventFilter(this);

    // textEdited comes from the user's edits and not from setText, so the subscription below can
    // fill the field without writing the string again.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &typed) { m_str = typed; });
    connect(static_cast<NoFocusRingTextField *>(m_field), &NoFocusRingTextField::submitted, this, [this] {
        // The action runs before the string is emptied, so it can still read the filter being
        // submitted.
        if (m_submitAct)
            m_submitAct();
        m_str = QString();
        setEditing(false);
    });
    connect(m_clear, &QAbstractButton::clicked, this, &FilterLineView::stopAndClear);
    connect(m_search, &QAbstractButton::clicked, this, [this] { setEditing(true); });
    onKeyboardEvent(m_field, quint32(KeyboardEventType::keyDown), [this](const KeyboardEvent &event) {
        // Down Arrow returns true even when no action is set; other keys return false.
        if (event.keyCode != KeyCode::downArrow)
            return false;
        if (m_onDownArrow)
            m_onDownArrow();
        return true;
    });
    // Until the window is known, m_window is null and startsEditing turns every key down.
    wndAccessor(this, [this](QWidget *window) { m_window = window; });

    m_subscriptions.push_back(str.sink([this](const QString &value) {
        // setText moves the caret to the end and drops the undo history. Without this check,
        // typing "b" into the middle of "ac" would throw the caret behind the "c".
        if (m_field->text() != value)
            m_field->setText(value);
        m_label->setText(value);
        refresh();
    }));
    m_subscriptions.push_back(focusRequest.sink([this, &focusRequest](bool requested) {
        // The view resets the request to false below, and that change must not start editing
        // again.
        if (!requested)
            return;
        setEditing(true);
        focusRequest = false;
    }));
}

double FilterLineView::fieldMinimumWidth(double maxWidth)
{
    // A maximum of 200 gives 160; a maximum of 60 would give 20 and is raised to 30.
    const double width = maxWidth - 40;
    return width <= 30 ? 30 : width;
}

bool FilterLineView::startsEditing(const KeyContext &context, const KeyboardEvent &event)
{
    if (!context.autofocus || !context.windowKnown || !context.windowIsActive)
        return false;
    if (context.isEditing || context.textInputHasFocus)
        return false;
    // Shift is not in the set, so a capital letter can still start a filter, while key
    // combinations with the other modifiers are left alone.
    const quint32 blocking
        = ModifierFlags::command | ModifierFlags::control | ModifierFlags::option | ModifierFlags::function;
    if (event.modifierFlags.raw & blocking)
        return false;
    if (event.characters.isEmpty())
        return false;
    // Tab, Return and Escape yield control characters and are turned down here. A space is a
    // separator, so it does start editing. Only the first character of the text is judged.
    switch (firstScalarCategory(event.characters)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

bool FilterLineView::typeToFilter(const KeyboardEvent &event)
{
    // Keys of other windows are never ours.
    if (m_window && event.window != m_window)
        return false;
    const KeyContext context { m_config.autofocus, m_window != nullptr,
        m_window && QApplication::activeWindow() == m_window, m_isEditing,
        m_window && isTextInput(m_window->focusWidget()) };
    if (!startsEditing(context, event))
        return false;
    // The field does not have the focus yet, so the key's text is appended here: a filter "ab" and
    // the key "c" give "abc". The focus step queued by setEditing later puts the caret after it.
    setEditing(true);
    m_str = m_str.get() + event.characters;
    return true;
}

void FilterLineView::setEditing(bool editing)
{
    if (editing == m_isEditing)
        return;
    m_isEditing = editing;
    refresh();
    // The focus waits until the event that started editing has been handled; giving it up happens
    // at once.
    if (editing)
        QTimer::singleShot(0, this, &FilterLineView::focusField);
    else
        m_field->clearFocus();
}

void FilterLineView::stopAndClear()
{
    setEditing(false);
    m_str = QString();
}

void FilterLineView::focusField()
{
    // Editing may have ended before the timer fired, and a hidden field given the focus could take
    // it when next shown.
    if (!m_isEditing)
        return;
    m_field->setFocus(Qt::OtherFocusReason);
    // The caret after the last character, nothing selected.
    QTimer::singleShot(0, this, [this] {
        if (m_field->hasFocus())
            m_field->setCursorPosition(int(m_field->text().size()));
    });
}

void FilterLineView::refresh()
{
    const bool empty = m_str.get().isEmpty();
    m_field->setVisible(m_isEditing);
    m_label->setVisible(!m_isEditing && !empty);
    m_clear->setVisible(m_isEditing || !empty);
    m_search->setVisible(!m_isEditing && empty);
    // The frame is painted differently for an empty filter, so the line itself needs redrawing
    // along with its parts.
    update();
}

// The field and the label draw their texts faded from the line's own palette,
// again whenever it changes (a dark window, a scheme switch).
void FilterLineView::dimTexts()
{
    // The colours start from the line's palette, not from the part's already faded one. Otherwise
    // an opaque text would go to 0.4 on the first call and 0.16 on the second.
    const QPalette own = palette();
    for (QWidget *part : { static_cast<QWidget *>(m_field), static_cast<QWidget *>(m_label) }) {
        QPalette faded = part->palette();
        faded.setColor(QPalette::Text, dimmed(own.color(QPalette::Text)));
        faded.setColor(QPalette::WindowText, dimmed(own.color(QPalette::WindowText)));
        faded.setColor(QPalette::PlaceholderText, dimmed(own.color(QPalette::PlaceholderText)));
        part->setPalette(faded);
    }
}

void FilterLineView::changeEvent(QEvent *event)
{
    // dimTexts sets the palettes of the two children, not of this widget, so it does not bring
    // this event back.
    if (event->type() == QEvent::PaletteChange)
        dimTexts();
    QWidget::changeEvent(event);
}

void FilterLineView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(10, 0, -10, 0);
    QPainterPath box;
    box.addRoundedRect(frame, filterCornerRadius, filterCornerRadius);
    const ColorScheme scheme = colorScheme(this);
    // The look depends on the text alone: an empty field keeps the plain fill even while it is
    // being edited.
    if (m_str.get().isEmpty()) {
        themeFill(painter, box, scheme, { ShapeTheme::Normal { Blender::lvl_1 } });
        return;
    }
    QColor cyan = SystemColors::cyan(scheme == ColorScheme::dark);
    QColor tint = cyan;
    tint.setAlphaF(0.08);
    painter.fillPath(box, tint);
    QPen stroke(cyan, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    stroke.setMiterLimit(10);
    QPainterPath inset;
    // Half the 1.5 pen width. A stroke centred on the frame itself would lose its outer half at
    // the top and bottom, where the frame meets the widget's edge.
    inset.addRoundedRect(frame.adjusted(0.75, 0.75, -0.75, -0.75), filterCornerRadius, filterCornerRadius);
    painter.strokePath(inset, stroke);
}

void FilterLineView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_config.autofocus)
        m_typeToFilter.install();
}

void FilterLineView::hideEvent(QHideEvent *event)
{
    m_typeToFilter.remove();
    QWidget::hideEvent(event);
}

bool FilterLineView::eventFilter(QObject *watched, QEvent *event)
{
    // Accepting ShortcutOverride makes Qt send Escape on as an ordinary KeyPress instead of firing
    // a shortcut. The filter is cleared on that second event, which is then swallowed so that the
    // field does not handle it.
    if (watched == m_field && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape ends the filter here, before any window shortcut sees it.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            stopAndClear();
        return event->type() == QEvent::KeyPress;
    }
    if (watched == m_label && event->type() == QEvent::MouseButtonPress) {
        setEditing(true);
        return true;
    }
    if (watched == m_clear || watched == m_search) {
        // The flag follows the pointer over either button, not over the field or the label. The
        // event still goes on to the button, as the filter returns false.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            m_hover = event->type() == QEvent::Enter;
            m_clear->update();
            m_search->update();
        }
    }
    return false;
}

} // namespace MoreUI
