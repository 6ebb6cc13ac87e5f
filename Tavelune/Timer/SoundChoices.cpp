/*
 * Converts the two sound choices to and from JSON through shared coded-enum helpers, giving the
 * reader the list of cases and a type name to go with it.
 */
#include "Tavelune/Timer/CodedEnumJson.h"
#include "Tavelune/Timer/TickSound.h"
#include "Tavelune/Timer/TimeEndSound.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

QJsonValue toJson(TickSound value)
{
    return codedEnumToJson(value);
}

Vodoziriru::Result<void> fromJson(const QJsonValue &json, TickSound &out)
{
    using enum TickSound;
    return codedEnumFromJson(json, std::array { tick1, tick2, tick3, tick4, noSound }, "TickSound"_L1, out);
}

QJsonValue toJson(TimeEndSound value)
{
    return codedEnumToJson(value);
}

Vodoziriru::Result<void> fromJson(const QJsonValue &json, TimeEndSound &out)
{
    using enum TimeEndSound;
    // A case added to the enum has to be added to this array by hand; the compiler does not
    // compare the two.
    return codedEnumFromJson(
        json, std::array { sound1, sound2, sound3, sound4, sound5, noSound }, "TimeEndSound"_L1, out);
}

} // namespace Tavelune
