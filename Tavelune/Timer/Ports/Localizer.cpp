/*
 * Keeps the current localizer in one shared pointer that is read and swapped atomically, beginning
 * with one that asks the Qt translators.
 */
#include "Tavelune/Timer/Ports/Localizer.h"

#include <QCoreApplication>

#include <atomic>

namespace Tavelune {

namespace {

class TranslatorLocalizer final : public Localizer
{
public:
    QString localized(const QString &key) const override
    {
        const QByteArray utf8 = key.toUtf8();
        return QCoreApplication::translate("Localizable", utf8.constData());
    }
};

std::shared_ptr<const Localizer> &installedLocalizer()
{
    static std::shared_ptr<const Localizer> localizer = std::make_shared<TranslatorLocalizer>();
    return localizer;
}

} // namespace

const Localizer &Localizer::shared()
{
    // The reference carries no ownership: it stays valid only while that localizer is installed or
    // someone else holds it.
    return *std::atomic_load(&installedLocalizer());
}

void Localizer::setShared(std::shared_ptr<const Localizer> localizer)
{
    std::atomic_store(&installedLocalizer(), std::move(localizer));
}

} // namespace Tavelune
