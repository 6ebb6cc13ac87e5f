#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace Tavelune {

class LineLimitedLabel;
class SettingsHelpButton;

// One settings row: the title with an optional subtitle of at most four
// lines, at least 16 points of space, the row's control, and the help button
// when the row has a help key. `alignment` (Qt::AlignVCenter or Qt::AlignTop)
// lines the control up against the texts. Texts come translated, the help
// key does not. Inset by 10 points above and below and 8 at the sides.
class SettingsBlockWithToggle final : public QWidget
{
    Q_OBJECT
public:
    SettingsBlockWithToggle(const QString &title, const QString &subTitle, Qt::Alignment alignment,
        const std::optional<QString> &helpMessage, QWidget *control, QWidget *parent = nullptr);

    // "title", or "title, subtitle" when there is one.
    static QString accessibleText(const QString &title, const QString &subTitle);

    QWidget *textBlock() const { return m_textBlock; }
    QLabel *titleLabel() const { return m_title; }
    LineLimitedLabel *subtitleLabel() const { return m_subtitle; }
    QWidget *control() const { return m_control; }
    SettingsHelpButton *helpButton() const { return m_help; }

private:
    QWidget *m_textBlock;
    QLabel *m_title;
    LineLimitedLabel *m_subtitle = nullptr;
    QWidget *m_control;
    SettingsHelpButton *m_help = nullptr;
};

} // namespace Tavelune
