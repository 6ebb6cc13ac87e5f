/*
 * Lets a test drive a web host library against an HTTP stub in its own process. PlayerServiceStub
 * answers the page's script and frame requests, and its endpoints() are what WebEngineTestBench is
 * built from. The bench creates the host and routes its two callbacks: page messages pass through
 * the script handler into `messages`, navigation requests through the navigation handler into
 * `navigations`. A test then calls loadPlayerPage() and reads those vectors or asks the page with
 * evaluate(). The stub has to live as long as the page may still fetch from it.
 */
#pragma once

// The web engine's host, loaded from the build tree, wired to the player's
// message and navigation handlers and showing the player page against a
// loopback stand-in for the video service.

#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/Player/NavigationHandler.h"
#include "LoFiPlayerKit/Player/PlayerPageHTML.h"
#include "LoFiPlayerKit/Player/ScriptHandler.h"
#include "LoFiPlayerKit/Player/WebHostLoader.h"
#include "TestSupport/HttpStub.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <memory>
#include <vector>

namespace LoFiTest {

// As root the engine starts only without its sandbox.
[[maybe_unused]] inline const bool webEngineTestSetup = [] {
    // Set during static initialization, before main(), so the variable is in place before a test
    // can start the engine.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TAVELUNE_FIXTURES "/") + name);
    // Ends the whole test program, so the stub never serves an empty body that would look like a
    // page fault.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The player script and the embedded player's frame, on one loopback base.
class PlayerServiceStub
{
public:
    PlayerServiceStub()
    {
        m_stub.setHandler([](const TestSupport::HttpStub::Request &request) {
            if (request.path == u"/iframe_api")
                return TestSupport::HttpStub::Reply { 200, fixture("web-host-iframe-api.js"), "text/javascript" };
            if (request.path.startsWith(u"/embed/"))
                return TestSupport::HttpStub::Reply { 200, fixture("web-host-embed.html"), "text/html" };
            return TestSupport::HttpStub::Reply { 404, {}, "text/plain" };
        });
    }

    LoFiPlayerKit::LoFiEndpoints endpoints() const
    {
        LoFiPlayerKit::LoFiEndpoints endpoints;
        // The fields not named here, `pageOrigin` among them, keep their defaults.
        endpoints.api = endpoints.embed = endpoints.images = m_stub.baseUrl();
        return endpoints;
    }
    TestSupport::HttpStub &http() { return m_stub; }

private:
    TestSupport::HttpStub m_stub;
};

class WebEngineTestBench
{
public:
    struct Navigation
    {
        QUrl url;
        bool mainFrame;
        bool allowed;
    };

    explicit WebEngineTestBench(const LoFiPlayerKit::LoFiEndpoints &endpoints)
        : m_endpoints(endpoints), m_scripts(endpoints.pageOrigin), m_navigation(endpoints)
    {
        m_scripts.setReceiver([this](const LoFiPlayerKit::PlayerPageMessage &message) {
            messages.push_back(message);
        });
        LoFiPlayerKit::WebHostCallbacks callbacks;
        callbacks.navigation = [this](const QUrl &url, bool mainFrame) {
            // Recorded whatever the verdict, so a test can also find the navigations that were
            // refused.
            const bool allowed = m_navigation.decide(url, mainFrame);
            navigations.push_back({ url, mainFrame, allowed });
            return allowed;
        };
        callbacks.message = [this](const QJsonObject &body, const QUrl &pageUrl) {
            m_scripts.receive(body, pageUrl);
        };
        // Created last: the receiver and both callbacks must be in place before the host can call
        // them.
        host = LoFiPlayerKit::WebHostLoader::factory(QStringLiteral(LOFI_WEB_HOST_LIBRARY))(
            { endpoints.pageOrigin, endpoints.embed }, std::move(callbacks));
    }

    ~WebEngineTestBench() { host.reset(); } // before the handlers its callbacks use

    void loadPlayerPage(const QString &videoId, bool hoverEnabled = false)
    {
        host->loadPage(LoFiPlayerKit::makePageHTML(videoId, hoverEnabled, false, 0, m_endpoints),
                       m_endpoints.pageOrigin);
    }

    // The command's answer, waited for.
    QVariant evaluate(const QString &script)
    {
        // Shared with the callback because an answer may arrive after the 20 second wait has given
        // up; it then writes to the shared value and not to a dead stack frame. A timeout returns
        // an invalid QVariant.
        auto answer = std::make_shared<std::optional<QVariant>>();
        host->evaluate(script, [answer](const QVariant &result) { *answer = result; });
        if (!QTest::qWaitFor([&] { return answer->has_value(); }, 20000))
            qWarning("no answer to %s", qPrintable(script));
        return answer->value_or(QVariant());
    }

    qsizetype count(LoFiPlayerKit::PlayerPageMessage::Type type, const QString &text = {}) const
    {
        return std::count_if(messages.begin(), messages.end(), [&](const auto &message) {
            return message.type == type && (text.isNull() || message.text == text);
        });
    }

    // Declared before the handlers, so member order alone would destroy it after them; the
    // destructor resets it first.
    std::unique_ptr<LoFiPlayerKit::WebHost> host;
    std::vector<LoFiPlayerKit::PlayerPageMessage> messages;
    std::vector<Navigation> navigations;

private:
    LoFiPlayerKit::LoFiEndpoints m_endpoints;
    LoFiPlayerKit::ScriptHandler m_scripts;
    LoFiPlayerKit::NavigationHandler m_navigation;
};

} // namespace LoFiTest
