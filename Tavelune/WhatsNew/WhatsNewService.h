#pragma once

#include "Tavelune/WhatsNew/ReleaseNotes.h"

#include <optional>

namespace Tavelune {

// Where the What's New window takes its release notes from.
class WhatsNewService
{
public:
    virtual ~WhatsNewService() = default;
    virtual std::optional<WhatsNewData> loadData() = 0;
};

// The release notes built into the program, made on first use and kept for
// the life of the process. Main thread.
class BuiltInWhatsNewService final : public WhatsNewService
{
public:
    std::optional<WhatsNewData> loadData() override;

    // The built-in document itself, made anew on each call.
    static WhatsNewData builtInNotes(const QString &mediaBase = ReleaseMedia::mediaBase());

private:
    std::optional<WhatsNewData> m_cachedData;
};

} // namespace Tavelune
