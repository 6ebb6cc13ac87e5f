#pragma once

#include "Tavelune/MainWindow/BottomPanel.h"

#include <memory>

class QWidget;

namespace Tavelune {

class BottomPanelPage;
class MainViewModel;

// Where the main panel gets the views that other parts of the program own:
// the streamed-music, ambient-sound and statistics pages and the footer's
// project picker. Until a part installs its own with setShared(), each of
// them is a page that says it is not available yet. Main thread.
class BottomPanelPages
{
public:
    virtual ~BottomPanelPages() = default;

    static BottomPanelPages &shared();
    static void setShared(std::shared_ptr<BottomPanelPages> pages);

    // The page of a pager panel (lofi, murmel or stats).
    virtual BottomPanelPage *makePage(BottomPanel panel, MainViewModel &model, QWidget *parent);
    virtual QWidget *makeProjectPicker(QWidget *parent);
};

} // namespace Tavelune
