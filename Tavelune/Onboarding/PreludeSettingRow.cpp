/*
 * Assembles one settings row: badge, texts and a control made by the caller, in that order from
 * the leading edge. The row takes the control as its child but connects none of its signals, which
 * stay the caller's business. The texts have a fixed width, so their heights are known when the
 * row is built, and the stretch between texts and control takes up the spare width.
 */
#include "Tavelune/Onboarding/PreludeSettingRow.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Onboarding/FadedColor.h"
#include "Tavelune/Onboarding/PreludeScreenChrome.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

// One tint serves twice, at 16 % for the tile and as given for the symbol on it.
class SettingBadge final : public QWidget
{
public:
    SettingBadge(QString symbol, QColor tint, QWidget *parent)
        : QWidget(parent)
        , m_symbol(std::move(symbol))
        , m_tint(std::move(tint))
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fadedColor(m_tint, 0.16));
        painter.drawRoundedRect(rect(), 6, 6);
        // (24 - 13) / 2 = 5.5 centres the symbol in the tile.
        MoreUI::SymbolIcons::paint(painter, QRectF(5.5, 5.5, 13, 13), m_symbol, m_tint);
    }

private:
    QString m_symbol;
    QColor m_tint;
};

QLabel *rowText(const QString &text, const QFont &font, double opacity, int width, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, fadedColor(ThemeManager::shared().palette().textPrimary, opacity));
    label->setPalette(colours);
    // Comes after the text, wrapping and font, from which it works out the label's height.
    PreludeScreenChrome::setWrappedWidth(*label, width);
    return label;
}

} // namespace

PreludeSettingRow::PreludeSettingRow(const Look &look, QWidget *trailing, QWidget *parent)
    : QWidget(parent)
{
    auto *texts = new QWidget(this);
    auto *textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(3);
    textLayout->addWidget(
        rowText(look.title, MoreUI::Fonts::text(15, QFont::DemiBold), 1.0, look.labelWidth, texts));
    // Without a subtitle no label is made, as an empty one would still take up height and the
    // 3-point gap and push the title off the row's middle.
    if (!look.subtitle.isEmpty())
        textLayout->addWidget(rowText(look.subtitle, MoreUI::Fonts::text(13), 0.6, look.labelWidth, texts));
    texts->setAccessibleName(accessibleText(look.title, look.subtitle));
    MoreUI::setAccessibleRole(*texts, QAccessible::StaticText, MoreUI::AccessibleChildren::folded);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    // No spacing of the layout's own, so the gaps are exactly those added below.
    layout->setSpacing(0);
    auto *badge = new SettingBadge(look.icon, look.tint, this);
    MoreUI::hideFromAccessibility(*badge); // the title says what the row is
    layout->addWidget(badge, 0, Qt::AlignVCenter);
    layout->addSpacing(12);
    layout->addWidget(texts, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // The stretch can shrink to nothing; these 16 points still part the texts from the control.
    layout->addSpacing(16);
    // From here the row owns the control and deletes it along with itself.
    trailing->setParent(this);
    layout->addWidget(trailing, 0, Qt::AlignVCenter);
}

QString PreludeSettingRow::accessibleText(const QString &title, const QString &subtitle)
{
    return subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle;
}

} // namespace Tavelune
