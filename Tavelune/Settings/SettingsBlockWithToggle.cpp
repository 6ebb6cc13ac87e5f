/*
 * Lays out a settings row from left to right: the texts, which take the spare width, then the
 * control and the help button. Subtitle and help button are created only when asked for; otherwise
 * their accessors return null.
 */
#include "Tavelune/Settings/SettingsBlockWithToggle.h"

#include "Tavelune/Settings/LineLimitedLabel.h"
#include "Tavelune/Settings/SettingsFonts.h"
#include "Tavelune/Settings/SettingsHelpButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tavelune {

QString SettingsBlockWithToggle::accessibleText(const QString &title, const QString &subTitle)
{
    return subTitle.isEmpty() ? title : title + QStringLiteral(", ") + subTitle;
}

SettingsBlockWithToggle::SettingsBlockWithToggle(const QString &title, const QString &subTitle,
    Qt::Alignment alignment, const std::optional<QString> &helpMessage, QWidget *control, QWidget *parent)
    : QWidget(parent)
    , m_textBlock(new QWidget(this))
    , m_title(new QLabel(title, m_textBlock))
    , m_control(control)
{
    auto *texts = new QVBoxLayout(m_textBlock);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    // Without this the label would guess the format and could read a title with tags as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(SettingsFonts::body());
    texts->addWidget(m_title);
    if (!subTitle.isEmpty()) {
        m_subtitle = new LineLimitedLabel(subTitle, 4, m_textBlock);
        m_subtitle->setFont(SettingsFonts::subheadline());
        texts->addWidget(m_subtitle);
    }
    m_textBlock->setAccessibleName(accessibleText(title, subTitle));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_textBlock->setSizePolicy(policy);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 10, 8, 10);
    // This gap also separates control and help button. Before the control, the extra space adds 16
    // - 7 = 9 to it.
    row->setSpacing(7);
    // Horizontal flags are dropped, since with one the text block would keep its preferred width
    // and no longer fill its share.
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    row->addWidget(m_textBlock, 1, vertical);
    // The text block's stretch pushes the control to the trailing edge;
    // with the row's spacing this keeps at least 16 points between them.
    row->addSpacing(16 - row->spacing());
    // The row becomes the control's parent and deletes it, so callers may pass one without a
    // parent.
    control->setParent(this);
    row->addWidget(control, 0, vertical);
    // Tests for presence, not content: an empty but present key still gets a button.
    if (helpMessage) {
        m_help = new SettingsHelpButton(std::nullopt, title, helpMessage, {}, std::nullopt, this);
        row->addWidget(m_help, 0, vertical);
    }
}

} // namespace Tavelune
