#pragma once

#include "MoreUI/Painting/StyledButton.h"

#include <functional>
#include <memory>

namespace Tavelune {

// The small blue switch of a settings row, without a label of its own. It
// shows what `read` gives and hands a toggle to `write` at once, then shows
// what `read` gives again, so a write that failed leaves the real state on
// screen. The tab calls refresh() when the stored value may have changed.
class SettingsSwitch final : public MoreUI::StyledButton
{
    Q_OBJECT
public:
    SettingsSwitch(const QString &accessibilityLabel, std::function<bool()> read,
        std::function<void(bool)> write, QWidget *parent = nullptr);

    void refresh();

    // The look every switch of the settings window and of the onboarding shares:
    // the platform's small switch in the system blue.
    static std::shared_ptr<MoreUI::ButtonStyle> look();

    // How far round the switch its focus ring lies: its row leaves that room.
    static constexpr int ringOutset = 3;

private:
    std::function<bool()> m_read;
    std::function<void(bool)> m_write;
};

} // namespace Tavelune
