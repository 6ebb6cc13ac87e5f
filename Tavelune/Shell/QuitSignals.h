#pragma once

#include <QObject>

class QSocketNotifier;

namespace Tavelune {

// Turns SIGTERM, SIGINT and SIGHUP into a quit request on the main thread,
// through a self-pipe: the handler only writes the signal's number.
class QuitSignals final : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Tavelune
