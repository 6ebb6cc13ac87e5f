#pragma once

#include "MoreUI/Localization/Localized.h"

#include <QAbstractButton>

#include <functional>

namespace MoreUI {

// A check-mark row showing a state it is given and running an action when
// clicked; the caller changes the state. The check mark and the blank have
// no common slot, so an unchecked row's text starts 9 points further right.
class CtxMenuToggle2 final : public QAbstractButton
{
    Q_OBJECT
public:
    CtxMenuToggle2(
        LocalizedStringKey lbl, bool checked, std::function<void()> action, QWidget *parent = nullptr);

    int textLeft() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace MoreUI
