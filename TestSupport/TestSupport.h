#pragma once

#include <QString>

namespace TestSupport {

// The path of a file under the calling test module's tests/fixtures folder.
QString fixture(const char *fixturesRoot, const QString &name);

} // namespace TestSupport

#define TAVELUNE_FIXTURE(name) TestSupport::fixture(TAVELUNE_FIXTURES, name)
