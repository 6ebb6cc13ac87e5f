#pragma once

#include <QKeyCombination>
#include <QObject>

namespace Platform {

// One system-wide key chord that reaches the program whichever window has the
// keyboard. Main thread.
class GlobalHotKey : public QObject
{
    Q_OBJECT
public:
    enum class Status {
        none, // nothing asked for
        registered, // the chord now reaches the program
        pending, // the desktop has yet to answer
        taken, // another program holds the chord
        unsupported, // the chord has no key here, or the desktop offers no hot keys
    };
    Q_ENUM(Status)

    using QObject::QObject;

    // Asks for `chord` in place of an earlier one; an empty chord only gives the earlier one back.
    virtual Status grab(QKeyCombination chord) = 0;
    virtual void release() = 0;
    Status status() const { return m_status; }

Q_SIGNALS:
    void pressed();
    void statusChanged(Platform::GlobalHotKey::Status status);

protected:
    void setStatus(Status status)
    {
        if (std::exchange(m_status, status) != status)
            Q_EMIT statusChanged(status);
    }

private:
    Status m_status = Status::none;
};

} // namespace Platform
