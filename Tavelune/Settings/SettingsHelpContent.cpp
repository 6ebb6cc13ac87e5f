/*
 * Builds the whole popover content once, in the constructor. Each text that is present becomes a
 * wrapping label in a single column, with a gap that depends on what already stands above it. The
 * labels are then measured unwrapped: the widest sets the width, and the layout gives the height
 * at that width. The size is fixed last, so a label changed afterwards does not resize the widget.
 */
#include "Tavelune/Settings/SettingsHelpContent.h"

#include "Tavelune/Settings/SettingsDivider.h"
#include "Tavelune/Settings/SettingsFonts.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QLabel>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tavelune {

namespace {

QLabel *helpLabel(const QString &text, const QFont &font, Qt::TextFormat format, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(format);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // The popover has nothing else to focus: a screen reader reads the text
    // that has the focus, and Tab steps through the rest.
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}

// The width the label's text takes on one line, capped at the wrapping width.
int naturalWidth(const QLabel &label)
{
    // Measured in a document of its own, because a word-wrapping label's size hint is already a
    // guess at a wrapped shape. The document's default margin would count as text, hence the zero.
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    if (label.textFormat() == Qt::RichText)
        document.setHtml(label.text());
    else
        document.setPlainText(label.text());
    // Rounded up with one pixel to spare, so that a fraction cannot force a wrap: 120.3 gives 122,
    // while 300 is capped at 268 and wraps.
    return std::min(SettingsHelpContent::maxTextWidth, int(std::ceil(document.idealWidth())) + 1);
}

} // namespace

SettingsHelpContent::SettingsHelpContent(const Texts &texts, QWidget *parent)
    : QWidget(parent)
{
    using MoreUI::localized;
    auto *layout = new QVBoxLayout(this);
    // The popover window adds its own margin round the content.
    const int margin = padding - MoreUI::PopoverWindow::contentMargin;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    std::vector<QLabel *> labels;

    if (texts.title) {
        m_heading = helpLabel(localized(*texts.title), SettingsFonts::headline(), Qt::PlainText, this);
        MoreUI::setAccessibleRole(*m_heading, QAccessible::Heading);
        layout->addWidget(m_heading);
        labels.push_back(m_heading);
    }
    if (texts.message) {
        if (m_heading)
            layout->addSpacing(8);
        m_message = helpLabel(localized(*texts.message), SettingsFonts::callout(), Qt::PlainText, this);
        layout->addWidget(m_message);
        labels.push_back(m_message);
    }
    // The gap above the list is 12 after a message, 8 straight after a heading, and none when the
    // list comes first.
    if (!texts.items.empty()) {
        if (m_message)
            layout->addSpacing(12);
        else if (m_heading)
            layout->addSpacing(8);
        for (const SettingsHelpItem &item : texts.items) {
            if (!m_items.empty())
                layout->addSpacing(7);
            // Term and text are escaped, so a "<" or "&" in a translation shows as itself. Both go
            // into one arg() call, which leaves a "%2" inside the term alone.
            const QString text
                = QStringLiteral("<span style=\"font-weight:600\">%1</span> \u2014 %2")
                      .arg(localized(item.term).toHtmlEscaped(), localized(item.text).toHtmlEscaped());
            QLabel *label = helpLabel(text, SettingsFonts::callout(), Qt::RichText, this);
            // The label's own text is markup, so the spoken name is put together again from the
            // plain strings.
            label->setAccessibleName(
                localized(item.term) + QStringLiteral(" \u2014 ") + localized(item.text));
            layout->addWidget(label);
            m_items.push_back(label);
            labels.push_back(label);
        }
    }
    if (texts.footnote) {
        layout->addSpacing(12);
        layout->addWidget(new SettingsDivider(this, 0));
        layout->addSpacing(10);
        m_footnote = helpLabel(localized(*texts.footnote), SettingsFonts::footnote(), Qt::PlainText, this);
        layout->addWidget(m_footnote);
        labels.push_back(m_footnote);
    }

    int textWidth = 0;
    for (const QLabel *label : labels)
        textWidth = std::max(textWidth, naturalWidth(*label));
    const int width = textWidth + 2 * margin;
    // Wrapped labels grow taller as they get narrower, so the height can only be asked for once
    // the width is known.
    const int height
        = layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height();
    setFixedSize(width, height);
}

} // namespace Tavelune
