#include "LoFiPlayerKit/WebHost/WebEngineHost.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/WebHost/BridgeSink.h"
#include "LoFiPlayerKit/WebHost/EmbedRequestInterceptor.h"
#include "LoFiPlayerKit/WebHost/PlayerWebPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace LoFiPlayerKit {

namespace {

// Queues what the document posts until the channel is up, then hands each
// message to the sink. Only messages the document sent to itself from its
// own origin count: a frame's messages name the frame as their source. Once
// the document is parsed, and so its scripts have run, the sink is told.
constexpr char relayTemplate[] = R"JS(
(function () {
  var origin = %1[0];
  var queued = [];
  var loaded = false;
  var sink = null;
  new QWebChannel(qt.webChannelTransport, function (channel) {
    sink = channel.objects.yt;
    queued.forEach(function (message) { sink.post(message); });
    queued = [];
    if (loaded) sink.documentLoaded();
  });
  window.addEventListener('message', function (event) {
    if (event.source !== window || event.origin !== origin) return;
    var message = event.data;
    if (!message || typeof message !== 'object' || typeof message.type !== 'string') return;
    if (sink) sink.post(message); else queued.push(message);
  });
  document.addEventListener('DOMContentLoaded', function () {
    loaded = true;
    if (sink) sink.documentLoaded();
  });
})();
)JS";

QString relayScript(const QUrl &origin)
{
    // Qt WebChannel's own client library, from its resources.
    QFile channelLibrary(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelLibrary.open(QIODevice::ReadOnly);
    const QByteArray originLiteral
        = QJsonDocument(QJsonArray { LoFiEndpoints::originText(origin) }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(channelLibrary.readAll())
        + QString::fromLatin1(relayTemplate).arg(QString::fromUtf8(originLiteral));
}

void applySettings(QWebEngineSettings *settings)
{
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

} // namespace

WebEngineHost::WebEngineHost(const WebHostSettings &settings, WebHostCallbacks callbacks)
    : m_callbacks(std::move(callbacks))
    , m_profile(new QWebEngineProfile)
    , m_page(new PlayerWebPage(m_profile,
          [this](const QUrl &url, bool mainFrame) {
              return m_callbacks.navigation && m_callbacks.navigation(url, mainFrame);
          }))
    , m_channel(new QWebChannel(m_page))
    , m_sink(new BridgeSink(
          [this](const QJsonObject &message) {
              if (m_callbacks.message)
                  m_callbacks.message(message, m_page->url());
          },
          [this] { documentLoaded(); }, m_page))
    , m_view(new QWebEngineView)
    , m_completions(new QObject)
{
    m_profile->setUrlRequestInterceptor(new EmbedRequestInterceptor(settings.embed, settings.origin, m_profile));
    applySettings(m_page->settings());
    // Opaque, in the player's letterbox black: the engine draws a view with a
    // translucent background above every other widget of its window, which
    // would hide the loading cover, the rate flash and the frame's edge that
    // the video surface lays over the player.
    m_page->setBackgroundColor(Qt::black);

    m_channel->registerObject(QStringLiteral("yt"), m_sink);
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    QWebEngineScript relay;
    relay.setName(QStringLiteral("lofi-bridge"));
    relay.setSourceCode(relayScript(settings.origin));
    relay.setWorldId(QWebEngineScript::ApplicationWorld);
    relay.setInjectionPoint(QWebEngineScript::DocumentCreation);
    relay.setRunsOnSubFrames(false);
    m_page->scripts().insert(relay);

    m_view->setPage(m_page);
}

WebEngineHost::~WebEngineHost()
{
    delete m_completions;
    delete m_view;
    delete m_page;
    delete m_profile;
}

void WebEngineHost::loadPage(const QString &html, const QUrl &origin)
{
    m_documentLoaded = false;
    m_page->showHtml(html, origin);
}

void WebEngineHost::evaluate(const QString &script, Completion completion)
{
    // Until then the page's functions are not defined yet: the script would
    // fail, or run in the document being replaced.
    if (!m_documentLoaded) {
        m_waiting.push_back({ script, std::move(completion) });
        return;
    }
    run(script, std::move(completion));
}

void WebEngineHost::documentLoaded()
{
    m_documentLoaded = true;
    for (auto &[script, completion] : std::exchange(m_waiting, {}))
        run(script, std::move(completion));
}

void WebEngineHost::run(const QString &script, Completion completion)
{
    QPointer<QObject> alive = m_completions;
    m_page->runJavaScript(script, QWebEngineScript::MainWorld, [alive, completion](const QVariant &result) {
        if (alive && completion)
            completion(result);
    });
}

void WebEngineHost::show()
{
    if (m_view)
        m_view->show();
}

void WebEngineHost::hide()
{
    if (m_view)
        m_view->hide();
}

bool WebEngineHost::isHidden() const
{
    return !m_view || m_view->isHidden();
}

QWidget *WebEngineHost::widget()
{
    return m_view.data();
}

void WebEngineHost::tearDown()
{
    m_callbacks = {};
    m_page->detach();
    m_sink->detach();
    m_waiting.clear();
    delete m_completions;
    m_page->triggerAction(QWebEnginePage::Stop);
    if (m_view) {
        m_view->hide();
        m_view->setParent(nullptr);
    }
}

} // namespace LoFiPlayerKit
