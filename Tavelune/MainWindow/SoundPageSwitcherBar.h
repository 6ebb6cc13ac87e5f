#pragma once

#include <QWidget>

namespace Tavelune {

class MainViewModel;
class SoundPageSwitcher;

// The footer's page switcher: the pager's three pages, the open one
// highlighted (the last open one, hidden, while none is); choosing the open
// page closes the bottom panel, choosing another switches to it.
class SoundPageSwitcherBar final : public QWidget
{
    Q_OBJECT
public:
    explicit SoundPageSwitcherBar(MainViewModel &model, QWidget *parent = nullptr);

    SoundPageSwitcher *switcher() const { return m_switcher; }

private:
    void refresh();
    void select(int index);

    MainViewModel &m_model;
    SoundPageSwitcher *m_switcher;
};

} // namespace Tavelune
