/*
 * Gives audio decisions a text form. The summary names both sound actions with their reasons in
 * every case, and adds tiles, panel and the wanted mark only where the decision sets them.
 */
#include "Tavelune/Timer/AudioDecision.h"

#include <QStringList>

namespace Tavelune {

using namespace Qt::StringLiterals;

QString toString(AudioDecision::Sounds value)
{
    switch (value) {
    case AudioDecision::Sounds::play:
        return u"play"_s;
    case AudioDecision::Sounds::stop:
        return u"stop"_s;
    case AudioDecision::Sounds::fadeOut:
        return u"fadeOut"_s;
    case AudioDecision::Sounds::keep:
        return u"keep"_s;
    }
    return {};
}

AudioDecision::Sounds fromString(const QString &text, AudioDecision::Sounds fallback)
{
    using S = AudioDecision::Sounds;
    // Compares against toString()'s own words, so both directions share one spelling. A new
    // enumerator must also join this list, or its word yields the fallback. The match is
    // case-sensitive: "Play" gives the fallback.
    for (const S value : { S::play, S::stop, S::fadeOut, S::keep }) {
        if (toString(value) == text)
            return value;
    }
    return fallback;
}

QString describe(const AudioDecision &decision)
{
    QStringList parts { u"sounds %1 (%2)"_s.arg(toString(decision.sounds), decision.soundsReason),
        u"lofi %1 (%2)"_s.arg(toString(decision.lofi), decision.lofiReason) };
    if (decision.tiles) {
        // Two names are enough because tiles never holds openPanel. Switching off three sounds
        // reads "tiles turnOff 3".
        const bool off = decision.tiles->kind == MurmelTilesSwitch::Outcome::Kind::turnOff;
        parts.append(
            u"tiles %1 %2"_s.arg(off ? u"turnOff"_s : u"turnOn"_s).arg(decision.tiles->sounds.size()));
    }
    switch (decision.panel.kind) {
    case AudioDecision::Panel::Kind::open:
        parts.append(u"panel open %1"_s.arg(toString(decision.panel.page)));
        break;
    case AudioDecision::Panel::Kind::close:
        parts.append(u"panel close"_s);
        break;
    case AudioDecision::Panel::Kind::keep:
        break;
    }
    if (decision.markLoFiWanted)
        parts.append(u"markLoFiWanted"_s);
    return parts.join(u", "_s);
}

} // namespace Tavelune
