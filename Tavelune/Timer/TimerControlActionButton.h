#pragma once

#include "Tavelune/Timer/TimerControlAction.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

namespace Tavelune {

// A footer button of the main window: an action with an identifier of its own.
// Buttons are equal, and hash alike, when their actions are.
struct TimerControlActionButton
{
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    TimerControlAction btn = TimerControlAction::reset;

    bool operator==(const TimerControlActionButton &other) const { return btn == other.btn; }

    // The label text: localized, except "+" and "-".
    QString title() const;
    // The icon shown beside the title, as a theme icon name; none for reset, plus5, minus5.
    std::optional<QString> icon() const;
};

inline size_t qHash(const TimerControlActionButton &button, size_t seed = 0) noexcept
{
    return ::qHash(int(button.btn), seed);
}

QJsonValue toJson(const TimerControlActionButton &button);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, TimerControlActionButton &out);

} // namespace Tavelune
