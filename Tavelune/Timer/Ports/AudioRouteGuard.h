#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Tavelune {

// Pauses ambient sound and streamed music when the audio output device changes
// away, and resumes them when it comes back. It acts through the operations its
// owner gives it and learns of timer-driven and user-driven transport so it never
// resumes something the timer or the user has since changed. Main thread.
class AudioRouteGuard
{
public:
    virtual ~AudioRouteGuard() = default;

    std::function<bool()> isMuted;
    std::function<bool()> murmelPlaying;
    std::function<bool()> lofiPlaying;
    std::function<void(bool murmel, bool lofi)> pause;
    std::function<void(bool murmel, bool lofi)> resume;

    // A remote pause of ambient sound is being held (to be resumed on the way back).
    bool remotePauseHeldMurmel = false;

    // A timer-driven change (the state's name): drops the remembered route-away
    // record and any held remote pause.
    virtual void noteTimerTransport(const QString &state) = 0;
    // A user play or pause; answers with a text for developer logs.
    virtual QString noteUserTransport(bool play, const QString &source) = 0;
    // Unless a resume is under way, releases a held remote pause and forgets the
    // route-away record.
    virtual void forgetPending() = 0;
    // Reads the current output device and starts following its changes (once).
    virtual void start() = 0;

    // The application's guard. Until an output-device listener is installed with
    // setFactory(), this is a guard that sees no device change, so it never pauses.
    static std::unique_ptr<AudioRouteGuard> make();
    static void setFactory(std::function<std::unique_ptr<AudioRouteGuard>()> factory);
};

} // namespace Tavelune
