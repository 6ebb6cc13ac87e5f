/*
 * Hands out route guards: make() asks the installed factory, or else builds a fallback that clears
 * the held-pause flag and starts nothing. A factory set later affects only later make() calls;
 * guards already handed out stay as they are.
 */
#include "Tavelune/Timer/Ports/AudioRouteGuard.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

// Sees no output-device change: the held-pause bookkeeping is all it keeps.
class FixedRouteGuard final : public AudioRouteGuard
{
public:
    void noteTimerTransport(const QString &) override { remotePauseHeldMurmel = false; }
    QString noteUserTransport(bool play, const QString &source) override
    {
        return u"%1 from %2: no route change pending"_s.arg(play ? u"play"_s : u"pause"_s, source);
    }
    void forgetPending() override { remotePauseHeldMurmel = false; }
    void start() override { }
};

std::function<std::unique_ptr<AudioRouteGuard>()> &factory()
{
    static std::function<std::unique_ptr<AudioRouteGuard>()> f;
    return f;
}

} // namespace

std::unique_ptr<AudioRouteGuard> AudioRouteGuard::make()
{
    // An empty std::function tests false, so passing an empty factory to setFactory() brings the
    // fallback back.
    if (const auto &f = factory())
        return f();
    return std::make_unique<FixedRouteGuard>();
}

void AudioRouteGuard::setFactory(std::function<std::unique_ptr<AudioRouteGuard>()> f)
{
    factory() = std::move(f);
}

} // namespace Tavelune
