#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

// Byte data with result values: writing to a file, reading as UTF-8 text and
// archiving a value.

namespace Vodoziriru {

// Writes every byte to the file URL, replacing an existing file in place (not
// atomically); gives the same bytes back, or the system's write error.
Result<QByteArray> write(const QByteArray &data, const QUrl &url);

// The bytes as UTF-8 text, or "can't convert Data to string" (code 0).
Result<QString> asString(const QByteArray &data);

// Data.archived(withRootObject:requiringSecureCoding:): the value in Qt's
// data-stream form (stream version 6.4), readable with `QDataStream >>
// QVariant`. Archives name values by meta type, never by class to
// instantiate, so reading one is safe whatever `requiringSecureCoding` says;
// the flag is accepted for callers that state it. Fails for a value whose
// type has no stream form.
Result<QByteArray> archived(const QVariant &withRootObject, bool requiringSecureCoding);

} // namespace Vodoziriru
