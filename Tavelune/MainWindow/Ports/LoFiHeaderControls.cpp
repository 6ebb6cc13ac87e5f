/*
 * Builds an empty widget that carries an object name and ignores the model.
 */
#include "Tavelune/MainWindow/Ports/LoFiHeaderControls.h"

namespace Tavelune {

LoFiHeaderControls::LoFiHeaderControls(MainViewModel &, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lofiHeaderControls"));
}

} // namespace Tavelune
