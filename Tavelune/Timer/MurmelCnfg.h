#pragma once

#include "Tavelune/Timer/Murmel.h"

#include <QHashFunctions>
#include <QJsonValue>

#include <vector>

namespace Tavelune {

// The setting of one ambient-sound tile: which sound, how loud, and whether it is off.
struct MurmelCnfg
{
    Murmel murmel = Murmel::clock;
    float volume = 0.4f;
    bool disabled = true;

    bool operator==(const MurmelCnfg &) const = default;

    // One setting per catalogue sound, in catalogue order: the first entry given for
    // a sound, else that sound off at 0.4.
    static std::vector<MurmelCnfg> completeList(const std::vector<MurmelCnfg> &configs);
};

size_t qHash(const MurmelCnfg &config, size_t seed = 0) noexcept;

QJsonValue toJson(const MurmelCnfg &value);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, MurmelCnfg &out);

} // namespace Tavelune
