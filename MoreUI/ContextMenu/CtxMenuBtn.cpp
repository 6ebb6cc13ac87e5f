/*
 * Lays out and paints an action row whose text gives way when space is short, while the icon and
 * shortcut keep their size. Both public constructors wrap their image or symbol name in a
 * CtxMenuIcon and pass it to the private one. sizeHint() asks for room for everything, and
 * textWidth() works back from the actual width to what is left for the text. The two must
 * therefore count the same parts and gaps.
 */
#include "MoreUI/ContextMenu/CtxMenuBtn.h"

#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/Painting/Fonts.h"

#include <QPainter>

namespace MoreUI {

namespace {

constexpr double btnPartGap = 6;
constexpr double btnMinimumSpacer = 8;

} // namespace

CtxMenuBtn::CtxMenuBtn(CtxMenuIcon icon, LocalizedStringKey lbl, std::optional<QColor> color,
    std::optional<QKeySequence> hotkey, bool hotkeyEnabled, Action action, QWidget *parent)
    : ContextMenuCustRow(parent)
    , m_action(std::move(action))
    , m_icon(std::move(icon))
    , m_lbl(std::move(lbl))
    , m_color(color)
    , m_hotkey(std::move(hotkey))
    , m_hotkeyEnabled(hotkeyEnabled)
{ }

CtxMenuBtn::CtxMenuBtn(const QIcon &img, LocalizedStringKey lbl, std::optional<QColor> color,
    std::optional<QKeySequence> hotkey, bool hotkeyEnabled, Action action, QWidget *parent)
    : CtxMenuBtn(CtxMenuIcon { img, std::nullopt }, std::move(lbl), color, std::move(hotkey), hotkeyEnabled,
        std::move(action), parent)
{ }

CtxMenuBtn::CtxMenuBtn(const QString &sfImg, LocalizedStringKey lbl, std::optional<QColor> color,
    std::optional<QKeySequence> hotkey, bool hotkeyEnabled, Action action, QWidget *parent)
    : CtxMenuBtn(CtxMenuIcon { QIcon(), sfImg }, std::move(lbl), color, std::move(hotkey), hotkeyEnabled,
        std::move(action), parent)
{ }

QString CtxMenuBtn::hotkeyText() const
{
    return m_hotkey ? m_hotkey->toString(QKeySequence::NativeText) : QString();
}

QFont CtxMenuBtn::hotkeyFont() const
{
    return Fonts::text(11, QFont::Medium);
}

double CtxMenuBtn::textWidth() const
{
    // The fixed parts make 54, and a shortcut 40 wide adds 46 with its gap. A row 220 wide then
    // leaves 120 for the text; a row narrower than the fixed parts leaves 0, not a negative width.
    double fixed = padding.left() + CtxMenuIcon::slotWidth + btnPartGap + btnPartGap + btnMinimumSpacer
        + padding.right();
    if (m_hotkey)
        fixed += btnPartGap + QFontMetricsF(hotkeyFont()).horizontalAdvance(hotkeyText());
    return std::max(0.0, width() - fixed);
}

QString CtxMenuBtn::shownText() const
{
    const QFontMetricsF metrics(font());
    const QString whole = text();
    // The half point of tolerance keeps a tiny rounding difference from shortening a text that
    // fits.
    if (metrics.horizontalAdvance(whole) <= textWidth() + 0.5)
        return whole;
    return metrics.elidedText(whole, Qt::ElideMiddle, textWidth());
}

QSize CtxMenuBtn::sizeHint() const
{
    // Rounded up below, because a width cut to a whole number could leave the text short of room
    // and shorten it.
    double w = padding.left() + CtxMenuIcon::slotWidth + btnPartGap
        + QFontMetricsF(font()).horizontalAdvance(text()) + btnPartGap + btnMinimumSpacer + padding.right();
    if (m_hotkey)
        w += btnPartGap + QFontMetricsF(hotkeyFont()).horizontalAdvance(hotkeyText());
    return { int(std::ceil(w)), fontMetrics().height() + padding.top() + padding.bottom() };
}

void CtxMenuBtn::registerWithLevel(ContextMenuCustLevel &level)
{
    // The trigger gets its own copy of the action and does not close the menu itself; only
    // clicked() does so here.
    level.setLeafTrigger(rowID(), whileEnabled(m_action));
}

void CtxMenuBtn::clicked()
{
    // The action must not be empty, as calling an empty std::function throws.
    m_action();
    dismissMenu();
}

void CtxMenuBtn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHighlight(painter);
    const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(padding));
    // The icon keeps its colour whatever the row's state.
    m_icon.paint(painter, QRectF(inner.left(), inner.top(), CtxMenuIcon::slotWidth, inner.height()),
        palette().color(QPalette::WindowText));
    const double textLeft = inner.left() + CtxMenuIcon::slotWidth + btnPartGap;
    // The row's own colour counts only in the normal state: disabled and highlighted rows override
    // it.
    painter.setPen(rowColor(m_color));
    painter.drawText(QRectF(textLeft, inner.top(), textWidth(), inner.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
    if (!m_hotkey)
        return;
    // Font and opacity change only now, since the text above has to be drawn in the row's font,
    // which shownText() measured with, and at full strength.
    painter.setFont(hotkeyFont());
    painter.setOpacity(m_hotkeyEnabled ? 0.7 : 0.3);
    // Leaves out m_color, so a coloured row still shows its shortcut in the standard text colour.
    painter.setPen(rowColor());
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, hotkeyText());
}

} // namespace MoreUI
