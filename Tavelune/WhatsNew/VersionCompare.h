#pragma once

#include <QString>

namespace Tavelune {

// 1, 0 or -1 as version `a` is newer than, equal to or older than `b`: pieces
// between dots compared as integers, missing pieces as 0 and pieces that are
// not integers dropped, so "1.5" equals "1.5.0" and "1.10" is newer than "1.9".
int compareVersions(const QString &a, const QString &b);

} // namespace Tavelune
