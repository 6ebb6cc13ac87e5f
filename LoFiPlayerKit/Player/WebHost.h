#pragma once

#include <QJsonObject>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWidget;

namespace LoFiPlayerKit {

// What a web host reports to the player: the player answers `navigation` with
// NavigationHandler::decide() and hands `message` to ScriptHandler::receive().
// Both run on the main thread, inside the web engine's own callback: neither
// may destroy the host.
struct WebHostCallbacks
{
    // Asked before the page or one of its frames loads `url`; false cancels
    // the load. A request for a new window opens nothing and is not asked.
    std::function<bool(const QUrl &url, bool mainFrame)> navigation;
    // A message the page posted to its bridge, with the address the page had
    // when it arrived. Only the page's own document can post: its frames cannot.
    std::function<void(const QJsonObject &body, const QUrl &pageUrl)> message;
};

// Where the host's pages come from.
struct WebHostSettings
{
    QUrl origin; // the page origin: Referer and Origin of the embedded player's requests
    QUrl embed; // requests to this scheme, host and port carry the origin
};

// One web view that shows the player page and runs its commands. Its pages
// keep no data beyond the host's life, play sound without a user gesture and
// draw over a transparent background. Main thread only.
class WebHost
{
public:
    // The command's value; an invalid QVariant when it threw or the page went away.
    using Completion = std::function<void(const QVariant &result)>;

    virtual ~WebHost() = default;

    // Shows `html` as a document of `origin` (its base address), replacing
    // the page shown so far.
    virtual void loadPage(const QString &html, const QUrl &origin) = 0;
    // Runs a script in the page's own world, without waiting for it; a script
    // sent before the document loadPage() shows has run its own scripts runs
    // once it has, so the page's functions are defined. The completion, when
    // given, runs later on the main thread, never after the host is gone.
    virtual void evaluate(const QString &script, Completion completion = {}) = 0;
    // A hidden view's page is throttled and its media may pause: hide only
    // while nothing is to be heard. To take a playing view out of sight, clip
    // it (a collapsed parent) instead.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isHidden() const = 0;
    // Stops loading and detaches the page: no callback comes after it, and the
    // widget leaves its parent. The host is dropped next.
    virtual void tearDown() = 0;
    // The web view, owned by the host; the player puts it into its host view.
    virtual QWidget *widget() = 0;
};

using WebHostFactory = std::function<std::unique_ptr<WebHost>(const WebHostSettings &, WebHostCallbacks)>;

// The web engine's library, loaded when the first host is made.
class WebHostPlugin
{
public:
    virtual ~WebHostPlugin() = default;
    virtual std::unique_ptr<WebHost> makeHost(const WebHostSettings &settings, WebHostCallbacks callbacks) = 0;
};

} // namespace LoFiPlayerKit

#define LoFiPlayerKit_WebHostPlugin_iid "org.tavelune.LoFiPlayerKit.WebHostPlugin/1"
Q_DECLARE_INTERFACE(LoFiPlayerKit::WebHostPlugin, LoFiPlayerKit_WebHostPlugin_iid)
