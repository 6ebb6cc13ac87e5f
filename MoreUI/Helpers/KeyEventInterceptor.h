#pragma once

#include "MoreUI/Helpers/KeyboardEvent.h"

#include <QObject>

#include <functional>

namespace MoreUI {

// Sees every key event of the application before the widgets do, and asks
// a decider once per key press or release whether to swallow it. A swallowed
// press is also kept from the shortcut machinery: Qt offers a key to the
// shortcuts (as ShortcutOverride) before delivering it, so the decision is
// taken there and the press that follows gets the same answer.
class KeyEventInterceptor final : public QObject
{
    Q_OBJECT
public:
    // `receiver` is the widget the event is addressed to.
    using Decider = std::function<bool(const KeyboardEvent &event, QWidget *receiver)>;

    KeyEventInterceptor(quint32 eventMask, Decider decider, QObject *parent = nullptr);
    ~KeyEventInterceptor() override;

    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Phase { none, override, press, release };

    bool decide(const QKeyEvent &key, QWidget *receiver, Phase phase);

    quint32 m_mask;
    Decider m_decider;
    bool m_installed = false;
    // The last decision, so that the same key travelling up the parent chain,
    // or the press after its ShortcutOverride, is not decided twice.
    Phase m_phase = Phase::none;
    int m_key = 0;
    quint64 m_timestamp = 0;
    bool m_swallowed = false;
};

} // namespace MoreUI
