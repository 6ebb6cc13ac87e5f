/*
 * Turns the loose JSON object a page posts into a typed message, or into nothing. fromBody finds
 * the type by its text, and readFields then reads that type's fields through small helpers that
 * give an empty optional for a value of the wrong kind. A failed check drops the whole message,
 * except for state, where each unusable field is just left unset. Types that carry nothing the
 * program reads pass on their name alone.
 */
#include "LoFiPlayerKit/Player/PlayerPageMessage.h"

#include "LoFiPlayerKit/VideoIdentifiers.h"

#include <QJsonValue>
#include <QSet>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>
#include <map>

namespace LoFiPlayerKit {

namespace {

using Type = PlayerPageMessage::Type;

// The texts have to match the type values the page script posts, letter for letter. A type without
// an entry here is dropped in fromBody.
const std::map<QString, Type> &messageTypes()
{
    static const std::map<QString, Type> types {
        { QStringLiteral("ready"), Type::ready },
        { QStringLiteral("title"), Type::title },
        { QStringLiteral("author"), Type::author },
        { QStringLiteral("state"), Type::state },
        { QStringLiteral("color"), Type::color },
        { QStringLiteral("mediakey"), Type::mediakey },
        { QStringLiteral("error"), Type::error },
        { QStringLiteral("visibility"), Type::visibility },
        { QStringLiteral("surfaceEcho"), Type::surfaceEcho },
        { QStringLiteral("rate"), Type::rate },
        { QStringLiteral("captions"), Type::captions },
    };
    return types;
}

// Takes JSON numbers only: the text "5" and the boolean true both give nothing.
std::optional<double> finiteNumber(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<int> integerNumber(const QJsonValue &value)
{
    // 3.0 gives 3, while 2.5 gives nothing. The range is checked before the cast, because
    // converting a double that does not fit an int is undefined.
    const auto number = finiteNumber(value);
    if (!number || std::trunc(*number) != *number || *number < std::numeric_limits<int>::min()
        || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

std::optional<QString> textField(const QJsonValue &value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// The first `count` user-perceived characters.
QString leadingCharacters(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Steps over whole graphemes, so an emoji or accented letter made of several code units is not
    // cut in half. Running out of boundaries means the text is shorter than the limit and is
    // returned whole.
    for (int seen = 0; seen < count; ++seen) {
        if (finder.toNextBoundary() < 0)
            return text;
    }
    return text.left(finder.position());
}

// Clamps before dividing: -10 gives 0, 51 gives 0.2 and 300 gives 1.
double colorComponent(double c)
{
    return c < 0 ? 0 : c >= 255 ? 1 : c / 255;
}

void readState(const QJsonObject &body, PlayerPageMessage &message)
{
    message.currentVideo = textField(body.value(u"cur"));
    message.state = integerNumber(body.value(u"value"));
    const auto live = integerNumber(body.value(u"live"));
    if (live)
        message.live = *live == 1;
    // The page sends -1 when it could not read the time, which leaves the position unset. The
    // position's live flag is false when the page sent no usable one, while message.live then
    // stays empty.
    const auto seconds = finiteNumber(body.value(u"t"));
    const auto video = textField(body.value(u"vid"));
    if (seconds && *seconds >= 0 && video && isValidVideoID(*video))
        message.position = PlaybackPosition { *video, *seconds, live == 1 };
}

bool readFields(const QJsonObject &body, PlayerPageMessage &message)
{
    switch (message.type) {
    case Type::ready:
    case Type::visibility:
    case Type::surfaceEcho:
    case Type::captions:
        return true;
    case Type::title:
    case Type::author: {
        const auto value = textField(body.value(u"value"));
        if (!value)
            return false;
        message.text = leadingCharacters(*value, message.type == Type::title ? 200 : 100);
        return true;
    }
    case Type::state:
        readState(body, message);
        return true;
    case Type::rate: {
        // The page reports -1 for a rate it could not read; that message is dropped here.
        const auto rate = finiteNumber(body.value(u"value"));
        if (!rate || *rate <= 0)
            return false;
        message.rate = *rate;
        return true;
    }
    case Type::color: {
        const auto r = finiteNumber(body.value(u"r"));
        const auto g = finiteNumber(body.value(u"g"));
        const auto b = finiteNumber(body.value(u"b"));
        if (!r || !g || !b)
            return false;
        message.color = QColor::fromRgbF(float(colorComponent(*r)), float(colorComponent(*g)),
                                         float(colorComponent(*b)), 1.0F);
        return true;
    }
    case Type::error: {
        message.currentVideo = textField(body.value(u"cur"));
        // An error without a usable code arrives as -1, which is not in the accepted list, so it
        // is dropped. A missing current video does not fail the check.
        const auto code = integerNumber(body.value(u"code"));
        if (!code || !PlayerPageMessage::acceptedErrorCodes().contains(*code))
            return false;
        message.errorCode = *code;
        return true;
    }
    case Type::mediakey: {
        static const QSet<QString> actions { QStringLiteral("play"), QStringLiteral("pause"),
                                             QStringLiteral("prev"), QStringLiteral("next") };
        const auto action = textField(body.value(u"action"));
        if (!action || !actions.contains(*action))
            return false;
        message.text = *action;
        return true;
    }
    }
    // Reached only by a value outside the enumeration, since each case above returns. Without a
    // default label, compilers can warn about a new type left unhandled.
    return false;
}

} // namespace

std::optional<PlayerPageMessage> PlayerPageMessage::fromBody(const QJsonObject &body)
{
    const auto type = textField(body.value(u"type"));
    if (!type)
        return std::nullopt;
    const auto found = messageTypes().find(*type);
    if (found == messageTypes().end())
        return std::nullopt;
    PlayerPageMessage message;
    message.type = found->second;
    if (!readFields(body, message))
        return std::nullopt;
    return message;
}

const QList<int> &PlayerPageMessage::acceptedErrorCodes()
{
    static const QList<int> codes { 2, 5, 100, 101, 150, 153 };
    return codes;
}

} // namespace LoFiPlayerKit
