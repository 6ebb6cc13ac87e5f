#pragma once

#include "Tavelune/Settings/SettingsHelpContent.h"

#include "MoreUI/Popover/PopoverWindow.h"

#include <QAbstractButton>
#include <QPointer>

namespace Tavelune {

// The small information button of a settings row or box. A click opens a
// popover below it with the help texts (string-table keys, looked up when
// shown); another click, a click elsewhere or Escape closes it.
// `accessibilityTitle` (already translated) names what the help is about.
class SettingsHelpButton final : public QAbstractButton
{
    Q_OBJECT
public:
    SettingsHelpButton(std::optional<QString> title, std::optional<QString> accessibilityTitle,
        std::optional<QString> message, std::vector<SettingsHelpItem> items = {},
        std::optional<QString> footnote = std::nullopt, QWidget *parent = nullptr);

    bool isPresented() const { return m_popover; }
    MoreUI::PopoverWindow *popover() const { return m_popover; }

    QSize sizeHint() const override { return { 16, 16 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void toggle();

    SettingsHelpContent::Texts m_texts;
    QPointer<MoreUI::PopoverWindow> m_popover;
};

} // namespace Tavelune
