/*
 * Paints a rounded card in the theme's colours and lays a drag strip and a close dot over the
 * content it is given. A click on the dot and, if the options ask for it, Escape anywhere in the
 * window both end in the one onClose callback, which is called unchecked and so must hold a
 * function. The palette is read at each paint, so a theme change needs no more than a repaint.
 * Strip and dot stand outside the layout; the resize handler places them.
 */
#include "Tavelune/Onboarding/CardChrome.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Onboarding/FadedColor.h"

#include "MoreUI/Helpers/DragWndView.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Helpers/NameToolTip.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

namespace Tavelune {

CardCloseButton::CardCloseButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // A Tab stop, after the card's own controls: the card opens on those. It
    // draws its own ring, round the disc rather than the hit area.
    setFocusPolicy(Qt::TabFocus);
    MoreUI::setMarksItsOwnFocus(*this);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
}

void CardCloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(ThemeManager::shared().palette().closeDot);
    painter.setPen(QPen(QColor(0, 0, 0, 46), 0.5));
    const QPointF middle(centre, centre);
    painter.drawEllipse(middle, diameter / 2 - 0.25, diameter / 2 - 0.25); // the outline inside the disc
    // Having the focus is not enough: Qt sets this attribute on the window when the focus moves by
    // keyboard, so a focus gained otherwise need not show a ring.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        const bool dark = MoreUI::colorScheme(this) == MoreUI::ColorScheme::dark;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(MoreUI::SystemColors::keyboardFocusIndicator(dark), 2));
        // Centred 9 points out with a 2-point pen, the ring covers 8 to 10 points from the centre:
        // 2 points clear of the disc and just inside the widget's top and left edges.
        painter.drawEllipse(middle, diameter / 2 + 3, diameter / 2 + 3);
    }
}

CardChrome::CardChrome(
    QWidget *content, const Options &options, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_drag(new MoreUI::DragWndView(false, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // Made after the content has joined the card: the close dot follows the
    // content's controls in the Tab order.
    m_close = new CardCloseButton(this);
    // The strip is older than the content's place in the card and would lie beneath it. The dot is
    // raised last, or a press on it would land on the strip.
    m_drag->raise();
    m_close->raise();
    if (options.showsCloseHelp)
        MoreUI::setNameWithToolTip(*m_close, options.closeLabel);
    else
        m_close->setAccessibleName(options.closeLabel);
    connect(m_close, &QAbstractButton::clicked, this, [onClose] { onClose(); });
    if (options.escapeCloses) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, this, [onClose] { onClose(); });
    }
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
}

void CardChrome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_drag->setGeometry(0, 0, width(), dragStripHeight);
    // 20 - 10 = 10: with its corner at (10, 10), the hit area has the dot's centre 20 points from
    // both edges.
    const int offset = int(20 - CardCloseButton::centre);
    m_close->move(offset, offset);
}

void CardChrome::paintEvent(QPaintEvent *)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The inset is half the 0.8-point pen, so the widget's edge does not clip the hairline.
    card.addRoundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), cornerRadius, cornerRadius);
    painter.fillPath(card, palette.background);
    painter.strokePath(card, QPen(fadedColor(palette.textPrimary, 0.1), 0.8));
}

} // namespace Tavelune
