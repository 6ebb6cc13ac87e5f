#pragma once

#include "LoFiPlayerKit/Player/WebHost.h"

#include <QPointer>

#include <vector>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace LoFiPlayerKit {

class BridgeSink;
class PlayerWebPage;

// A web host on Qt WebEngine: an off-the-record profile of its own, a page
// that may neither open windows nor read local files, and a bridge that only
// the page's own document can reach. The bridge lives in a script world of
// its own in the main frame, which neither the page's scripts nor any frame
// can touch; it relays the messages the document posts to itself, from its
// own origin, and passes them on with the page's address. Commands wait for
// the document that loadPage() shows to have run its scripts.
class WebEngineHost final : public WebHost
{
public:
    WebEngineHost(const WebHostSettings &settings, WebHostCallbacks callbacks);
    ~WebEngineHost() override;

    void loadPage(const QString &html, const QUrl &origin) override;
    void evaluate(const QString &script, Completion completion) override;
    void show() override;
    void hide() override;
    bool isHidden() const override;
    void tearDown() override;
    QWidget *widget() override;

private:
    struct Waiting
    {
        QString script;
        Completion completion;
    };

    void documentLoaded();
    void run(const QString &script, Completion completion);

    WebHostCallbacks m_callbacks;
    QWebEngineProfile *m_profile; // deleted last: its page needs it to the end
    PlayerWebPage *m_page;
    QWebChannel *m_channel;
    BridgeSink *m_sink;
    QPointer<QWebEngineView> m_view; // its parent may delete it first
    QPointer<QObject> m_completions; // gone once torn down: answers that come later are dropped
    bool m_documentLoaded = false;
    std::vector<Waiting> m_waiting; // commands sent before the document had loaded, in order
};

} // namespace LoFiPlayerKit
