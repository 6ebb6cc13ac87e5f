/*
 * Answers the on-demand request with a notice that carries the Help entry's text key.
 */
#include "Tavelune/Shell/Ports/WhatsNewCoordinator.h"

#include "Tavelune/MainWindow/NotAvailableNotice.h"

#include <QString>

namespace Tavelune {

void WhatsNewCoordinator::showManually()
{
    showNotAvailableNotice(nullptr, QStringLiteral("menu_help_whats_new"));
}

} // namespace Tavelune
