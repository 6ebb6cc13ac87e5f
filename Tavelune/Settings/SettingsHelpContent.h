#pragma once

#include "Tavelune/Settings/SettingsHelpItem.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace Tavelune {

// What a help popover shows: an optional heading, message, list of terms and
// footnote under a hairline, each looked up from its string-table key. Texts
// wrap at 268 points; a short help makes a narrower popover.
class SettingsHelpContent final : public QWidget
{
    Q_OBJECT
public:
    struct Texts
    {
        std::optional<QString> title;
        std::optional<QString> message;
        std::vector<SettingsHelpItem> items;
        std::optional<QString> footnote;
    };

    static constexpr int padding = 16;
    static constexpr int maxTextWidth = 268;

    explicit SettingsHelpContent(const Texts &texts, QWidget *parent = nullptr);

    QLabel *heading() const { return m_heading; }
    QLabel *message() const { return m_message; }
    const std::vector<QLabel *> &items() const { return m_items; }
    QLabel *footnote() const { return m_footnote; }

private:
    QLabel *m_heading = nullptr;
    QLabel *m_message = nullptr;
    std::vector<QLabel *> m_items;
    QLabel *m_footnote = nullptr;
};

} // namespace Tavelune
