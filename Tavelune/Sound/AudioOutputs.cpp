#include "Tavelune/Sound/AudioOutputs.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

namespace Tavelune {

namespace {

Q_LOGGING_CATEGORY(lcAudioOutputs, "tavelune.sound")

AudioOutputs *loadOutputs()
{
    // Beside the program in the build folder; in its library folder once
    // installed, which lies at a fixed place relative to the program's.
    const QString candidates[] = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/" TAVELUNE_AUDIO_LIBRARY_FILE),
        QCoreApplication::applicationDirPath() + QStringLiteral("/" TAVELUNE_AUDIO_LIBRARY_INSTALLED),
    };
    QStringList errors;
    for (const QString &path : candidates) {
        QLibrary library(path);
        using Entry = AudioOutputs *(*)();
        if (const auto entry = reinterpret_cast<Entry>(library.resolve("taveluneAudioOutputs")))
            return entry(); // the library stays loaded for the rest of the process
        errors << library.errorString();
    }
    qCWarning(lcAudioOutputs).noquote() << "no audio output library, sounds stay silent:" << errors.join(u"; ");
    return nullptr;
}

} // namespace

AudioOutputs *AudioOutputs::shared()
{
    static AudioOutputs *const outputs = loadOutputs();
    return outputs;
}

} // namespace Tavelune
