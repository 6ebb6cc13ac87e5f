#pragma once

#include <QString>

#include <memory>

namespace Tavelune {

// Looks string-table keys up in the current language; a key the tables lack is
// its own text. The program's localization installs its own; until then the
// Qt translators loaded into the application answer (context "Localizable").
class Localizer
{
public:
    virtual ~Localizer() = default;
    virtual QString localized(const QString &key) const = 0;

    static const Localizer &shared();
    static void setShared(std::shared_ptr<const Localizer> localizer);
};

// The text of a key through the shared localizer.
inline QString localized(const QString &key)
{
    return Localizer::shared().localized(key);
}

} // namespace Tavelune
