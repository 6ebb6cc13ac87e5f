#pragma once

// A web host without a web engine: it records what the player asks of it and
// lets the test post the page's messages and ask for navigations.

#include "LoFiPlayerKit/Player/WebHost.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace LoFiTest {

class FakeWebHost final : public LoFiPlayerKit::WebHost
{
public:
    struct Load
    {
        QString html;
        QUrl origin;
    };
    struct Command
    {
        QString script;
        Completion completion;
    };

    // The hosts a factory made that still exist, oldest first.
    using Registry = std::vector<FakeWebHost *>;

    FakeWebHost(LoFiPlayerKit::WebHostSettings settings, LoFiPlayerKit::WebHostCallbacks callbacks,
                std::shared_ptr<Registry> registry = nullptr)
        : m_settings(std::move(settings)), m_callbacks(std::move(callbacks)), m_registry(std::move(registry))
    {
        if (m_registry)
            m_registry->push_back(this);
    }
    ~FakeWebHost() override
    {
        delete m_widget; // unless its parent took it along
        if (m_registry)
            std::erase(*m_registry, this);
    }

    // Makes FakeWebHosts and lists the living ones in `registry`.
    static LoFiPlayerKit::WebHostFactory factory(std::shared_ptr<Registry> registry)
    {
        return [registry](const LoFiPlayerKit::WebHostSettings &settings,
                          LoFiPlayerKit::WebHostCallbacks callbacks) -> std::unique_ptr<LoFiPlayerKit::WebHost> {
            return std::make_unique<FakeWebHost>(settings, std::move(callbacks), registry);
        };
    }

    void loadPage(const QString &html, const QUrl &origin) override
    {
        m_loads.push_back({ html, origin });
        m_pageUrl = origin;
    }
    void evaluate(const QString &script, Completion completion) override
    {
        m_commands.push_back({ script, std::move(completion) });
    }
    void show() override { m_hidden = false; }
    void hide() override { m_hidden = true; }
    bool isHidden() const override { return m_hidden; }
    void tearDown() override
    {
        ++m_tearDowns;
        m_callbacks = {};
        m_widget->setParent(nullptr);
    }
    QWidget *widget() override { return m_widget; }

    const LoFiPlayerKit::WebHostSettings &settings() const { return m_settings; }
    const std::vector<Load> &loads() const { return m_loads; }
    const std::vector<Command> &commands() const { return m_commands; }
    QStringList scripts() const
    {
        QStringList texts;
        for (const Command &command : m_commands)
            texts << command.script;
        return texts;
    }
    void clearCommands() { m_commands.clear(); }
    int tearDowns() const { return m_tearDowns; }

    // Answers the command at `index` (negative: from the end), as the page
    // would; a command sent without a completion is answered by nothing.
    void complete(qsizetype index, const QVariant &result)
    {
        const Command &command = m_commands.at(index < 0 ? qsizetype(m_commands.size()) + index : index);
        if (command.completion)
            command.completion(result);
    }

    // The page posts `body` while it is at `pageUrl` (by default the origin
    // of its last load). Nothing arrives after tearDown().
    void post(const QJsonObject &body) { post(body, m_pageUrl); }
    void post(const QJsonObject &body, const QUrl &pageUrl)
    {
        if (m_callbacks.message)
            m_callbacks.message(body, pageUrl);
    }
    // Whether a load of `url` would go ahead.
    bool navigate(const QUrl &url, bool mainFrame)
    {
        return !m_callbacks.navigation || m_callbacks.navigation(url, mainFrame);
    }

private:
    LoFiPlayerKit::WebHostSettings m_settings;
    LoFiPlayerKit::WebHostCallbacks m_callbacks;
    std::shared_ptr<Registry> m_registry;
    std::vector<Load> m_loads;
    std::vector<Command> m_commands;
    QUrl m_pageUrl;
    QPointer<QWidget> m_widget = new QWidget;
    bool m_hidden = false;
    int m_tearDowns = 0;
};

} // namespace LoFiTest
