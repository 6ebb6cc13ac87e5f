#pragma once

#include <QObject>
#include <QString>

namespace Tavelune {

// One running program per user: the first owns a name on the session bus and
// answers Activate; a later one asks it to activate and ends. Without a
// session bus every launch runs on its own.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tavelune.Tavelune")
public:
    static constexpr auto serviceName = "org.tavelune.Tavelune";
    static constexpr auto objectPath = "/org/tavelune/Tavelune";

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process now owns the name (or there is no bus to ask).
    bool claim();
    // Asks the owner of the name to activate; true when it answered.
    static bool activateRunningInstance();

public Q_SLOTS:
    Q_SCRIPTABLE void Activate();

Q_SIGNALS:
    void activationRequested();

private:
    bool m_owned = false;
};

} // namespace Tavelune
