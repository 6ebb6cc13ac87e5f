/*
 * Holds the settings record in one shared document backed by user defaults. Reads take the
 * document's content directly, while replacements and field changes go through one process-wide
 * lock. The document's reader is wrapped so that a failed load first sets the stored value aside,
 * and a hook on application quit flushes a change that is still waiting.
 */
#include "Tavelune/Timer/ConfigFile.h"

#include "Vodoziriru/Flow/IOMakers.h"
#include "Vodoziriru/Flow/ProjectID.h"
#include "Vodoziriru/Flow/Storage.h"

#include <QCoreApplication>

#include <mutex>

namespace Tavelune {

using Vodoziriru::Flow::Document;
using Vodoziriru::Flow::IO;

namespace {

// Serialises the read-modify-write of the stored record across threads.
std::mutex &writeLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

IO<ConfigFile> ConfigFile::readKeepingCorruptCopy(IO<ConfigFile> io, Platform::UserDefaults &defaults)
{
    // The original reader is copied out first, because the lambda replaces it in `io` and would
    // otherwise have nothing to call. The defaults are captured by pointer and must outlive the
    // IO.
    auto inner = io.read;
    io.read = [inner, defaults = &defaults]() -> Vodoziriru::Result<ConfigFile> {
        Vodoziriru::Result<ConfigFile> result = inner();
        if (result)
            return result;
        const std::optional<QString> text = defaults->string(defaultsKey());
        if (text) {
            if (!text->isEmpty())
                defaults->setString(corruptCopyKey(), *text);
        } else if (const QVariant stored = defaults->object(defaultsKey());
                   stored.isValid() && !stored.isNull()) {
            // A value that is no text (a record written in as an object by
            // hand) is kept as it is.
            defaults->set(corruptCopyKey(), stored);
        }
        // The error is passed on even when a copy was made, so the document still learns that the
        // load failed.
        return result;
    };
    return io;
}

std::shared_ptr<Document<ConfigFile>> ConfigFile::makeDocument()
{
    Platform::UserDefaults &defaults = Platform::UserDefaults::standard();
    IO<ConfigFile> io = readKeepingCorruptCopy(
        Vodoziriru::Flow::jsonUserDefaultsIO<ConfigFile>(defaultsKey(), defaults), defaults);
    auto document = Document<ConfigFile>::create(std::move(io), ConfigFile(), nullptr, QString());
    // A change made just before quitting must not wait for the throttle.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // The weak pointer keeps this connection from extending the document's life; if the
        // document is gone at quit, nothing is flushed.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [weak = std::weak_ptr(document)] {
            if (auto d = weak.lock())
                d->flush();
        });
    }
    return document;
}

std::shared_ptr<Document<ConfigFile>> ConfigFile::document()
{
    static const auto storage = Vodoziriru::Flow::ProjectID(QStringLiteral("someId")).storage();
    return storage->lazyInit<Document<ConfigFile>>(
        QString(), [](const auto &, const auto &) { return makeDocument(); });
}

ConfigFile ConfigFile::stored()
{
    return document()->content();
}

void ConfigFile::setStored(const ConfigFile &config)
{
    const auto d = document();
    // The same lock as in modifyStored, so a whole replacement cannot land between that method's
    // read and its store and be overwritten.
    std::lock_guard guard(writeLock());
    d->setContent(config);
}

void ConfigFile::modifyStored(const std::function<void(ConfigFile &)> &change)
{
    const auto d = document();
    std::lock_guard guard(writeLock());
    ConfigFile config = d->content();
    // The callback runs with the lock held. It must not call setStored, modifyStored or setField,
    // since the mutex is not recursive.
    change(config);
    d->setContent(config);
}

void ConfigFile::flushStored()
{
    document()->flush();
}

} // namespace Tavelune
