#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"

#include <QPointer>

#include <functional>

namespace MoreUI {

class PreludeNavigation;

// Drives a prelude tab view from outside once the view has come on screen
// and attached its navigation; until then it answers with its defaults and
// ignores moves. It refreshes (objectWillChange) on every page change of any
// prelude tab view in the process.
class PreludeTabViewController final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    explicit PreludeTabViewController(std::function<void()> onFinish = {}, QObject *parent = nullptr);

    std::function<void()> onFinish;

    PreludeNavigation *navigation() const;
    void setNavigation(PreludeNavigation *navigation);

    int currentIndex() const;
    bool isFirstPage() const;
    bool isLastPage() const;
    bool canProceed() const;
    void next();
    void previous();
    void go(int to);

private:
    QPointer<PreludeNavigation> m_navigation;
    std::shared_ptr<void> m_subscription;
};

} // namespace MoreUI
