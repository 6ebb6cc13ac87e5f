#pragma once

#include "Tavelune/Stats/TimerSession.h"

#include <QString>
#include <QUuid>

namespace Tavelune {

// What the undo of a session deletion needs: the record as it was and the
// identifier it comes back under.
struct DeletedSessionSnapshot
{
    TimerSession session;
    QUuid restoredId;
    QString actionName;
};

} // namespace Tavelune
