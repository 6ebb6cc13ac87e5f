#pragma once

#include "Vodoziriru/Flow/Binding.h"
#include "Vodoziriru/Flow/IOMakers.h"

namespace Vodoziriru {

// A value kept as JSON text under a user-defaults key: read once when made
// (the given value when nothing usable is stored, with a line on standard
// output), written on every change. Used from the user-interface thread.
template <class T> class UserDefaultsJSON
{
public:
    UserDefaultsJSON(T wrappedValue, const QString &key,
        Platform::UserDefaults &userDefaults = Platform::UserDefaults::standard())
        : m_initialValue(wrappedValue)
        , m_userDefaults(&userDefaults)
        , m_io(Flow::jsonUserDefaultsIO<T>(key, userDefaults))
    {
        Result<T> read = m_io.readContent();
        if (!read)
            Flow::IODetail::printLine(
                QStringLiteral("UserDefaultsJSON: ERROR ") + read.error().localizedDescription());
        m_currentValue = read ? std::move(*read) : std::move(wrappedValue);
    }

    const T &wrappedValue() const { return m_currentValue; }
    // A failed write is dropped; the value changes all the same.
    void setWrappedValue(const T &value)
    {
        (void)m_io.writeContent(value);
        m_currentValue = value;
    }
    Flow::Binding<T> projectedValue()
    {
        return { [this] { return wrappedValue(); }, [this](const T &v) { setWrappedValue(v); } };
    }
    const T &initialValue() const { return m_initialValue; }

private:
    T m_currentValue;
    T m_initialValue;
    Platform::UserDefaults *m_userDefaults;
    Flow::IO<T> m_io;
};

} // namespace Vodoziriru
