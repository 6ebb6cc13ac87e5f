/*
 * Filters, formats and writes log lines under settings shared by the whole process. Both log()
 * overloads build one text and hand it to emitLine(), which sends it to the logging category and,
 * through fileStep(), to the log file. Two mutexes are used: one for the settings, held just long
 * enough to copy or replace a field, and one for work on the file. The settings mutex is released
 * before the file mutex is taken, so the two are not nested.
 */
#include "Vodoziriru/System/BasicLogger.h"

#include "Vodoziriru/Files/Console.h"
#include "Vodoziriru/Files/File.h"
#include "Vodoziriru/Files/URL+.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QThread>
#include <QTime>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcBasicLogger, "vodoziriru.log")

namespace Vodoziriru {

namespace {

// The lock guards the other fields. It is not recursive, so code holding it must not call the
// public getters or setters, which take it again.
struct Settings
{
    QMutex lock;
    QStringList logFilters;
    BasicLogger::ErrorCallback onError;
    bool writeLogToFile = false;
    std::optional<QUrl> logFileUrl; // made on first use
};

Settings &settings()
{
    // Built on the first call, in a thread-safe way, so logging also works from the initialisers
    // of other static objects.
    static Settings shared;
    return shared;
}

// Serialises the file lines so that lines from several threads never mix.
QMutex &fileLock()
{
    static QMutex lock;
    return lock;
}

const QString &separator()
{
    static const QString line(56, QLatin1Char('#'));
    return line;
}

// The calling thread's name for log lines.
QString threadDebugName()
{
    QThread *thread = QThread::currentThread();
    if (!thread->objectName().isEmpty())
        return thread->objectName();
    // The application object may not exist yet or any more, hence the null check before its thread
    // is compared.
    if (QCoreApplication::instance() && thread == QCoreApplication::instance()->thread())
        return QStringLiteral("main");
    return QStringLiteral("Thread 0x%1").arg(quintptr(QThread::currentThreadId()), 0, 16);
}

bool passesFilter(const QString &title)
{
    QMutexLocker locker(&settings().lock);
    return settings().logFilters.isEmpty() || settings().logFilters.contains(title);
}

// A new log file starts with an empty line and is private to its owner.
void createLogFile(const QUrl &url)
{
    (void)makeSureDirExist(deletingLastPathComponent(url));
    // O_EXCL makes the call fail if the name exists by now, so an existing file is neither
    // truncated nor given a second empty line. A failure is passed over silently.
    const int fd = ::open(QFile::encodeName(urlPath(url)).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ssize_t written;
    do
        written = ::write(fd, "\n", 1);
    while (written < 0 && errno == EINTR);
    ::close(fd);
}

void fileStep(const QString &line)
{
    if (!BasicLogger::writeLogToFile())
        return;
    const QUrl url = BasicLogger::logFileUrl();
    // The check, the creation and the append share one hold of the lock; otherwise two threads
    // could both find the file absent.
    QMutexLocker locker(&fileLock());
    File file(url);
    if (!file.exists())
        createLogFile(url);
    file.append(line);
}

void emitLine(const QString &text, bool framed)
{
    if (framed) {
        printLine(separator());
        fileStep(separator());
    }
    // Without noquote() the text would appear in quotation marks with its special characters
    // escaped.
    qCInfo(lcBasicLogger).noquote() << text;
    fileStep(BasicLogger::timestamp() + QLatin1Char(' ') + text);
    if (framed) {
        printLine(separator());
        fileStep(separator());
    }
}

} // namespace

QStringList BasicLogger::logFilters()
{
    QMutexLocker locker(&settings().lock);
    return settings().logFilters;
}

void BasicLogger::setLogFilters(const QStringList &titles)
{
    QMutexLocker locker(&settings().lock);
    settings().logFilters = titles;
}

BasicLogger::ErrorCallback BasicLogger::onError()
{
    // The caller gets a copy and runs it after the lock is released, so the callback may use the
    // settings itself.
    QMutexLocker locker(&settings().lock);
    return settings().onError;
}

void BasicLogger::setOnError(ErrorCallback callback)
{
    QMutexLocker locker(&settings().lock);
    settings().onError = std::move(callback);
}

bool BasicLogger::writeLogToFile()
{
    QMutexLocker locker(&settings().lock);
    return settings().writeLogToFile;
}

void BasicLogger::setWriteLogToFile(bool on)
{
    QMutexLocker locker(&settings().lock);
    settings().writeLogToFile = on;
}

QUrl BasicLogger::logFileUrl()
{
    QMutexLocker locker(&settings().lock);
    // The default is worked out once and kept; a URL set earlier prevents it from being made at
    // all.
    if (!settings().logFileUrl)
        settings().logFileUrl = appendingPathComponent(URL::userHome(), QStringLiteral("LogFile.txt"));
    return *settings().logFileUrl;
}

void BasicLogger::setLogFileUrl(const QUrl &url)
{
    QMutexLocker locker(&settings().lock);
    settings().logFileUrl = url;
}

QString BasicLogger::timestamp()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

void BasicLogger::log(const QString &title, const QString &msg, bool thread)
{
    if (!passesFilter(title))
        return;
    QString text = QLatin1Char('[') + title + QStringLiteral("]: ") + msg;
    // The character lies above U+FFFF and takes two QChars, so it is built from UTF-32.
    if (thread)
        text += QLatin1Char(' ') + QString::fromUcs4(U"\U00100194", 1) + threadDebugName();
    emitLine(text, false);
}

void BasicLogger::log(const QString &title, const Error &error, bool thread)
{
    // The callback runs before the filter and on the logging thread. It must not log an error
    // through this class unconditionally, or it would call itself without end.
    if (const ErrorCallback callback = onError())
        callback(title, error);
    if (!passesFilter(title))
        return;
    const QString text = thread
        ? QStringLiteral("\n[") + title + QStringLiteral(" ERROR] (") + threadDebugName()
            + QStringLiteral(") ") + error.localizedDescription()
        : QLatin1Char('[') + title + QStringLiteral(" ERROR] ") + error.localizedDescription();
    emitLine(text, true);
}

} // namespace Vodoziriru
