/*
 * Builds a titled placeholder for each pager panel and for the project picker, and leaves holding
 * and replacing the shared instance to SharedPort. A subclass installed through setShared() can
 * override the two make functions to supply other views.
 */
#include "Tavelune/MainWindow/Ports/BottomPanelPages.h"

#include "Tavelune/MainWindow/Ports/PlaceholderPage.h"
#include "Tavelune/Timer/Ports/SharedPort.h"

namespace Tavelune {

BottomPanelPages &BottomPanelPages::shared()
{
    return SharedPort<BottomPanelPages>::get();
}

void BottomPanelPages::setShared(std::shared_ptr<BottomPanelPages> pages)
{
    SharedPort<BottomPanelPages>::set(std::move(pages));
}

BottomPanelPage *BottomPanelPages::makePage(BottomPanel panel, MainViewModel &, QWidget *parent)
{
    switch (panel) {
    case BottomPanel::lofi:
        return new PlaceholderPage(QStringLiteral("main_page_lofi_title"), parent);
    case BottomPanel::murmel:
        return new PlaceholderPage(QStringLiteral("main_page_murmel_title"), parent);
    // stats and none share the return after the switch, so a caller gets a widget even for none.
    case BottomPanel::stats:
    case BottomPanel::none:
        break;
    }
    return new PlaceholderPage(QStringLiteral("main_page_stats_title"), parent);
}

QWidget *BottomPanelPages::makeProjectPicker(QWidget *parent)
{
    return new PlaceholderPage(QStringLiteral("main_projects_title"), parent, PlaceholderPage::Size::inline_);
}

} // namespace Tavelune
