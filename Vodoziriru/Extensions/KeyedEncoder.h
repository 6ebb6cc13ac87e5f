#pragma once

#include "Vodoziriru/Extensions/JsonCoding.h"

#include <QJsonObject>
#include <QStringView>

namespace Vodoziriru {

// Builds the JSON object of one record. An absent optional field is left out
// of the object; nothing is written as null unless the caller writes a null
// QJsonValue itself. Writing the fields in ascending key order is cheapest.
class KeyedEncoder
{
public:
    KeyedEncoder() = default;

    template <class T> void encode(QStringView key, const T &value) { m_object.insert(key, toJson(value)); }

    template <class T> void encode(QStringView key, const std::optional<T> &value)
    {
        if (value)
            m_object.insert(key, toJson(*value));
    }

    const QJsonObject &object() const & { return m_object; }
    QJsonObject object() && { return std::move(m_object); }

private:
    QJsonObject m_object;
};

} // namespace Vodoziriru
