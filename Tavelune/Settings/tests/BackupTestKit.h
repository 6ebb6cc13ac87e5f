#pragma once

#include "Tavelune/Settings/BackupDialogs.h"
#include "Tavelune/Timer/Ports/AnalyticsAppWiring.h"

#include <deque>
#include <vector>

// Dialogs that answer from a script at once and keep what they were asked.
// An alert with no scripted answer takes its first button; a panel with none
// is cancelled.
class ScriptedDialogs final : public Tavelune::BackupDialogs
{
public:
    void showAlert(const Tavelune::BackupAlert &alert, std::function<void(int)> answered) override
    {
        alerts.push_back(alert);
        int answer = 0;
        if (!alertAnswers.empty()) {
            answer = alertAnswers.front();
            alertAnswers.pop_front();
        }
        answered(answer);
    }
    void presentPanel(
        const Tavelune::BackupPanel &panel, std::function<void(std::optional<QString>)> chosen) override
    {
        panels.push_back(panel);
        std::optional<QString> answer;
        if (!panelAnswers.empty()) {
            answer = panelAnswers.front();
            panelAnswers.pop_front();
        }
        chosen(answer);
    }

    std::deque<int> alertAnswers;
    std::deque<std::optional<QString>> panelAnswers;
    std::vector<Tavelune::BackupAlert> alerts;
    std::vector<Tavelune::BackupPanel> panels;
};

// The analytics wiring with the day features it was told about.
class RecordingAnalytics final : public Tavelune::AnalyticsAppWiring
{
public:
    bool noteFeature(Tavelune::AnalyticsDayFeature feature, const QDateTime &at) override
    {
        noted.push_back({ feature, at });
        return true;
    }
    std::vector<std::pair<Tavelune::AnalyticsDayFeature, QDateTime>> noted;
};
