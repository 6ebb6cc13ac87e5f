#include "Tavelune/Settings/SettingsSwitch.h"

#include "MoreUI/Helpers/FocusRingOverlay.h"
#include "MoreUI/Styles/NoLblIosToggleStyleCustom.h"

#include <QSignalBlocker>

namespace Tavelune {

std::shared_ptr<MoreUI::ButtonStyle> SettingsSwitch::look()
{
    static const auto style
        = std::make_shared<MoreUI::NoLblIosToggleStyleCustom>(32, 18, 9, QColor(0, 122, 255));
    return style;
}

SettingsSwitch::SettingsSwitch(const QString &accessibilityLabel, std::function<bool()> read,
    std::function<void(bool)> write, QWidget *parent)
    : StyledButton(look(), parent)
    , m_read(std::move(read))
    , m_write(std::move(write))
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    // Ringed round its track, with a gap: a ring along its inside would be
    // lost in the blue of a switch that is on.
    MoreUI::setFocusRingRadius(*this, sizeHint().height() / 2.0);
    MoreUI::setFocusRingOutset(*this, ringOutset);
    setAccessibleName(accessibilityLabel);
    refresh();
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        m_write(on);
        refresh();
    });
}

void SettingsSwitch::refresh()
{
    const bool on = m_read();
    if (on == isChecked())
        return;
    const QSignalBlocker blocker(this);
    setChecked(on);
}

} // namespace Tavelune
