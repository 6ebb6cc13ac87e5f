/*
 * Builds the widgets that show a release: its title, a card for each section and a row for each
 * item. The section's title selects a group, and that group decides both the translated heading
 * and the accent colour. The accent travels down to symbols and bullets as a function instead of a
 * colour, so it is worked out again at each paint. A change of colour scheme therefore only has to
 * repaint the section.
 */
#include "Tavelune/WhatsNew/ReleaseViews.h"

#include "Tavelune/WhatsNew/MarkdownLabel.h"
#include "Tavelune/WhatsNew/MediaPopover.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Tavelune {
namespace {

bool isDark()
{
    return MoreUI::ColorSchemeMonitor::shared().scheme() == MoreUI::ColorScheme::dark;
}

// Only size and weight are replaced; the family and other attributes stay those of the widget's
// current font.
QFont fontOf(const QWidget *widget, qreal pointSize, QFont::Weight weight)
{
    QFont font = widget->font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

enum class Group { added, improved, fixed, changed, removed, security, performance, other };

// The lower-cased title must match in full, without trimming: "Bug Fixes" gives fixed, but "Bug
// fixes in sync" gives other. A new spelling belongs here alone, since heading and accent both go
// through this function.
Group groupOf(const QString &title)
{
    const QString key = title.toLower();
    if (key == u"new" || key == u"new features")
        return Group::added;
    if (key == u"improvements" || key == u"enhancements")
        return Group::improved;
    if (key == u"fixes" || key == u"bug fixes")
        return Group::fixed;
    if (key == u"changes")
        return Group::changed;
    if (key == u"removed" || key == u"deprecated")
        return Group::removed;
    if (key == u"security")
        return Group::security;
    if (key == u"performance")
        return Group::performance;
    return Group::other;
}

// A symbol of the section's accent, read at each paint so it follows the scheme.
class SymbolView final : public QWidget
{
public:
    // The widget is 16 by 16 whatever the symbol's size, so a small bullet takes up the same width
    // as a full-size symbol.
    SymbolView(QString symbol, qreal size, std::function<QColor()> color)
        : m_symbol(std::move(symbol))
        , m_size(size)
        , m_color(std::move(color))
    {
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centres the symbol in the widget's current size: a 6-point bullet in a width of 16
        // starts at (16 - 6) / 2 = 5. The actual height is used because the item row changes it
        // after construction.
        const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
        MoreUI::SymbolIcons::paint(painter, box, m_symbol, m_color());
    }

private:
    QString m_symbol;
    qreal m_size;
    std::function<QColor()> m_color;
};

} // namespace

// Known groups get a translated heading, so "Fixes" and "Bug fixes" read the same. A title outside
// the groups is shown as it was written.
QString SectionStyle::heading(const QString &title)
{
    switch (groupOf(title)) {
    case Group::added:
        return MoreUI::localized(QStringLiteral("whatsnew_section_new"));
    case Group::improved:
        return MoreUI::localized(QStringLiteral("whatsnew_section_improvements"));
    case Group::fixed:
        return MoreUI::localized(QStringLiteral("whatsnew_section_fixes"));
    case Group::changed:
        return MoreUI::localized(QStringLiteral("whatsnew_section_changes"));
    case Group::removed:
        return MoreUI::localized(QStringLiteral("whatsnew_section_removed"));
    case Group::security:
        return MoreUI::localized(QStringLiteral("whatsnew_section_security"));
    case Group::performance:
        return MoreUI::localized(QStringLiteral("whatsnew_section_performance"));
    case Group::other:
        break;
    }
    return title;
}

// Each group has a separate colour for the light and the dark scheme. A title outside the groups
// takes the secondary label colour, so its symbol and bullets still get one.
QColor SectionStyle::accent(const QString &title, bool dark)
{
    const QColor golden = QColor::fromRgbF(0.72f, 0.52f, 0.04f);
    switch (groupOf(title)) {
    case Group::added:
    case Group::security:
        return dark ? QColor(255, 214, 10) : golden;
    case Group::improved:
        return dark ? QColor(102, 212, 207) : QColor::fromRgbF(0, 0.55f, 0.45f);
    case Group::fixed:
        return dark ? QColor(48, 209, 88) : MoreUI::SystemColors::green();
    case Group::changed:
        return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
    case Group::removed:
        return dark ? QColor(255, 69, 58) : MoreUI::SystemColors::red();
    case Group::performance:
        return dark ? QColor(100, 210, 255) : QColor::fromRgbF(0, 0.5f, 0.6f);
    case Group::other:
        break;
    }
    return MoreUI::SystemColors::secondaryLabel(dark);
}

// Empty parts are kept: an empty description gives one empty paragraph, and "a\n\n\nb" gives "a"
// and "\nb".
QStringList ReleaseItemRow::paragraphs(const QString &description)
{
    return description.split(QStringLiteral("\n\n"));
}

ReleaseItemRow::ReleaseItemRow(
    const ReleaseItem &item, std::function<QColor()> accent, bool isLast, QWidget *parent)
    : QWidget(parent)
{
    const auto description = item.description();
    // The gap to the next row is part of this row, since the section stacks its rows without
    // spacing: 0 after the last, otherwise 18 below a description and 10 below a lone title.
    m_bottomPadding = isLast ? 0 : description ? 18 : 10;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, m_bottomPadding);
    outer->setSpacing(6);

    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    // Captures the function by value, because the bullet calls it at paint time, long after the
    // constructor's argument is gone. Scaling the alpha instead of setting it keeps an accent's
    // own transparency: 1.0 becomes 0.85, 0.5 becomes 0.425.
    const auto bulletColor = [accent] {
        QColor c = accent();
        c.setAlphaF(c.alphaF() * 0.85f);
        return c;
    };
    auto *bullet = new SymbolView(QStringLiteral("circle.fill"), 6, bulletColor);
    MoreUI::hideFromAccessibility(*bullet);
    auto *title = new QLabel(item.title());
    // Without this QLabel would guess the format, and a title containing something like "<b>"
    // could be rendered as markup.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(fontOf(this, 13, QFont::DemiBold));
    // The bullet and the button sit on the title's first line.
    const int firstLine = QFontMetrics(title->font()).height();
    // SymbolView centres its symbol vertically, so a widget one text line high puts the bullet in
    // the middle of the first line, even when the title wraps over several.
    bullet->setFixedHeight(firstLine);
    line->addWidget(bullet, 0, Qt::AlignTop);
    line->addWidget(title, 1, Qt::AlignTop);
    if (item.media) {
        line->addSpacing(6);
        auto *button = new MediaButton(*item.media, item.title(), accent);
        line->addWidget(button, 0, Qt::AlignTop);
    }
    outer->addLayout(line);

    if (description) {
        auto *block = new QVBoxLayout;
        // The left margin of 24 is the bullet's width of 16 plus the line's spacing of 8, which
        // aligns the description with the title. Changing either number means changing this one.
        block->setContentsMargins(24, 0, 4, 0);
        block->setSpacing(6);
        const bool dark = isDark();
        for (const QString &paragraph : paragraphs(*description))
            block->addWidget(new MarkdownLabel(paragraph,
                { 1.35, 12, QFont::Normal, MoreUI::SystemColors::primaryLabel(dark),
                    dark ? QColor(65, 156, 255) : QColor(0, 104, 218) }));
        outer->addLayout(block);
    }
}

ReleaseSectionView::ReleaseSectionView(const ReleaseSection &section, QWidget *parent)
    : QWidget(parent)
    , m_section(section)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    // The symbol is a child of this view and is destroyed with it, so the captured pointer stays
    // valid whenever it paints.
    auto *symbol = new SymbolView(section.symbolName(), 16, [this] { return accentColor(); });
    auto *title = new QLabel(localizedTitle());
    title->setTextFormat(Qt::PlainText);
    title->setFont(fontOf(this, 15, QFont::DemiBold));
    // The section's title heads its items; the symbol beside it is decoration.
    MoreUI::setAccessibleRole(*title, QAccessible::Heading);
    MoreUI::hideFromAccessibility(*symbol);
    heading->addWidget(symbol);
    heading->addWidget(title, 1);
    // The labels were created without a parent; adding their layout to the one installed on this
    // widget makes them its children, which then owns them.
    layout->addLayout(heading);
    auto *items = new QVBoxLayout;
    items->setSpacing(0);
    for (qsizetype i = 0; i < section.items.size(); ++i)
        items->addWidget(new ReleaseItemRow(
            section.items[i], [this] { return accentColor(); }, i == section.items.size() - 1));
    layout->addLayout(items);
    // The monitor is shared, so this view is given as the context: the connection ends when the
    // view is destroyed. Repainting the card also repaints the symbols and bullets on it, which
    // then fetch the new accent.
    connect(&MoreUI::ColorSchemeMonitor::shared(), &MoreUI::ColorSchemeMonitor::schemeChanged, this,
        [this] { update(); });
}

// Uses the view's own copy of the section, so it still works at paint time if the caller's data
// has gone.
QColor ReleaseSectionView::accentColor() const
{
    return SectionStyle::accent(m_section.title, isDark());
}

void ReleaseSectionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = MoreUI::SystemColors::primaryLabel(isDark());
    // Replaces the label colour's own alpha with 5 percent. The card is painted before the child
    // widgets and so lies behind them.
    fill.setAlphaF(0.05);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(card, fill);
}

ReleaseView::ReleaseView(const Release &release, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *title = new QLabel(MoreUI::localized(QStringLiteral("whatsnew_release_title.%@"), release.version));
    title->setTextFormat(Qt::PlainText);
    title->setFont(fontOf(this, 17, QFont::Bold));
    MoreUI::setAccessibleRole(*title, QAccessible::Heading);
    layout->addWidget(title);
    for (const ReleaseSection &section : release.sections)
        layout->addWidget(new ReleaseSectionView(section));
}

} // namespace Tavelune
