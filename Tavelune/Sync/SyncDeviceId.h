#pragma once

#include "Platform/UserDefaults.h"

#include <QString>

namespace Tavelune {

// This machine's sync device id ("sync.deviceId"): an upper-case UUID, made
// and stored when the stored one is missing or of any other form. It names
// this machine's files in the sync folder.
QString syncDeviceId(Platform::UserDefaults &defaults = Platform::UserDefaults::standard());

// Copied user defaults would carry the device id to another machine: when
// "sync.hostMarker" is not the SHA-256 of this machine's id file, a new device
// id is made and the marker stored. An unreadable id file changes nothing.
// True when the device id was renewed.
bool renewDeviceIdOnNewHost(Platform::UserDefaults &defaults = Platform::UserDefaults::standard(),
    const QString &machineIdPath = QStringLiteral("/etc/machine-id"));

} // namespace Tavelune
