#pragma once

#include "LoFiPlayerKit/Player/WebHost.h"

#include <QWebEnginePage>

namespace LoFiPlayerKit {

// The player's page: asks the host's navigation callback before every load
// and opens no window.
class PlayerWebPage final : public QWebEnginePage
{
    Q_OBJECT
public:
    PlayerWebPage(QWebEngineProfile *profile, std::function<bool(const QUrl &, bool)> navigation);

    // Shows `html` as a document of `origin`. The engine asks to load it as
    // a data address; that load is judged as a load of `origin`.
    void showHtml(const QString &html, const QUrl &origin);
    void detach() { m_navigation = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    std::function<bool(const QUrl &, bool)> m_navigation;
    std::vector<QUrl> m_ownLoads; // origins of the documents given to showHtml() and not yet asked for
};

} // namespace LoFiPlayerKit
