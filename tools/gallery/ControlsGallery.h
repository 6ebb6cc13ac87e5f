#pragma once

#include "Vodoziriru/Flow/Published.h"

#include <QWidget>

#include <array>

namespace MoreUI {

// The UI extras' controls, once in the light and once in the dark scheme:
// confirmation button, badge icon, three-state tiles, progress line, radio
// buttons, drop-down, shapes, filter lines, loading indicators, the paged
// view, styled text, the text field and the video view. The values the controls are bound to live here.
class ControlsGallery final : public QWidget
{
    Q_OBJECT
public:
    explicit ControlsGallery(QWidget *parent = nullptr);

    enum class Period { focus, shortBreak, longBreak };
    enum class Lesson { timer, sounds, statistics };

private:
    // One set of bound values per scheme column.
    struct Values
    {
        Vodoziriru::Published<double> progress { nullptr, 0.6 };
        Vodoziriru::Published<Period> period { nullptr, Period::shortBreak };
        Vodoziriru::Published<QString> emptyFilter { nullptr };
        Vodoziriru::Published<QString> setFilter { nullptr, QStringLiteral("rain") };
        Vodoziriru::Published<bool> focusRequest { nullptr, false };
        Vodoziriru::Published<QString> name { nullptr };
        Vodoziriru::Published<QString> sound { nullptr, QStringLiteral("rain") };
        Vodoziriru::Published<Lesson> lesson { nullptr, Lesson::sounds };
    };

    QWidget *controlsColumn(int scheme);

    std::array<Values, 2> m_values;
};

QString toString(ControlsGallery::Period period);
std::vector<ControlsGallery::Lesson> allCases(ControlsGallery::Lesson);

} // namespace MoreUI
