/*
 * Looks up an end sound's display name in the string tables by a fixed key.
 */
#include "Tavelune/Settings/SoundChoiceTitles.h"

#include "MoreUI/Localization/Localized.h"

namespace Tavelune {

QString title(TimeEndSound sound)
{
    using MoreUI::localized;
    switch (sound) {
    case TimeEndSound::sound1:
        return localized(QStringLiteral("prefs_sound_1_title"));
    case TimeEndSound::sound2:
        return localized(QStringLiteral("prefs_sound_2_title"));
    case TimeEndSound::sound3:
        return localized(QStringLiteral("prefs_sound_3_title"));
    case TimeEndSound::sound4:
        return localized(QStringLiteral("prefs_sound_4_title"));
    case TimeEndSound::sound5:
        return localized(QStringLiteral("prefs_sound_5_title"));
    // Leaves the switch for the last return, which also gives a value outside the enumerators the
    // no-sound name; without a default label, compilers can warn about an unhandled enumerator.
    case TimeEndSound::noSound:
        break;
    }
    return localized(QStringLiteral("prefs_no_sound"));
}

} // namespace Tavelune
