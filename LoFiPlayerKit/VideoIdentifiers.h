#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace LoFiPlayerKit {

// A video identifier is exactly 11 UTF-8 units of A-Z, a-z, 0-9, "_" and "-".
// It is tested before it becomes a stored entry, a file name, a link or page text.

// True at the first unit outside the identifier alphabet; false for "".
bool videoIDHasForbiddenCharacter(QStringView text);
bool isValidVideoID(QStringView text);

// The identifier named by a pasted text: a bare identifier, or a link on one of
// the video service's hosts (short link, watch page with "v", or a path of
// "embed", "live", "shorts" or "v" followed by the identifier).
std::optional<QString> extractVideoID(const QString &text);

// Keeps the letters, numbers, "_" and "-" of a candidate; the result when it
// is a valid identifier.
std::optional<QString> sanitizedVideoID(QStringView candidate);

// The link hosts accepted by extractVideoID, compared whole after lower-casing.
const QSet<QString> &allowedVideoHosts();
// Path components after which an identifier is looked for, in order of trial.
const QStringList &videoPathMarkers();

} // namespace LoFiPlayerKit
