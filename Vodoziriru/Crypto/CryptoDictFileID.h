#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QString>

#include <optional>

namespace Vodoziriru {

// A small encrypted file mapping text keys to text values, readable only with
// the password it was written with and only on the machine that wrote it. The
// whole file is one sealed box of the map's JSON text (pretty printed, sorted
// keys), keyed by the machine-bound password key. Every call reads the whole
// file and every change rewrites it, atomically and readable by the owner
// only. Nothing is locked: callers that change one file from several places
// serialise their calls.
struct CryptoDictFileID
{
    QString path;
    QString pass;
    bool debug = true;

    // Creates the file holding the empty map when there is none; never fails.
    CryptoDictFileID(const QString &path, const QString &pass);

    Result<QString> get(const QString &key) const;
    // Stores the value under the key, or removes the key when there is no value.
    Result<void> set(const QString &key, const std::optional<QString> &value) const;
};

} // namespace Vodoziriru
