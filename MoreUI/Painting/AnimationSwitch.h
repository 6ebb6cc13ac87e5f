#pragma once

#include <QObject>

class QWidget;

namespace MoreUI {

// Animations switched off for a widget and everything inside it: animated
// values owned there jump to their targets, whatever animation was asked for.
void setAnimationsDisabled(QWidget *subtree, bool disabled = true);
// False when the widget or one of its ancestors has animations switched off.
bool animationsEnabled(const QWidget *widget);

// Announces every call of setAnimationsDisabled(), for what keeps running
// on its own (a perpetual background) and must stop or resume with it.
class AnimationSwitches final : public QObject
{
    Q_OBJECT
public:
    static AnimationSwitches &shared();

signals:
    void switched(QWidget *subtree);
};

} // namespace MoreUI
