/*
 * Picks single numbers out of small text files under a proc root. Every query opens its file
 * afresh, and a file that can't be opened arrives as empty bytes, which the parsing turns into 0.
 */
#include "Tavelune/WhatsNew/ProcessLoad.h"

#include <QFile>

#include <unistd.h>

namespace Tavelune {
namespace {

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

} // namespace

ProcessLoad::ProcessLoad(QString procRoot)
    : m_procRoot(std::move(procRoot))
{ }

double ProcessLoad::cpuSeconds() const
{
    // The command name in parentheses may hold spaces; the fields after its
    // closing parenthesis start with the state (field 3): utime and stime are
    // fields 14 and 15.
    const QByteArray stat = readSmallFile(m_procRoot + QStringLiteral("/self/stat"));
    // Searches from the end because the name may itself hold a ")", as in "7 (a) b) S 1".
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // Index 0 is field 3, so fields 14 and 15 sit at 11 and 12, and 13 entries are the fewest that
    // hold both.
    if (fields.size() < 13)
        return 0;
    bool okUser = false, okSystem = false;
    const qulonglong ticks = fields[11].toULongLong(&okUser) + fields[12].toULongLong(&okSystem);
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!okUser || !okSystem || perSecond <= 0)
        return 0;
    return double(ticks) / double(perSecond);
}

double ProcessLoad::footprintMB() const
{
    const QByteArray status = readSmallFile(m_procRoot + QStringLiteral("/self/status"));
    for (const QByteArray &line : status.split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
        bool ok = false;
        // The kernel gives KiB, so 204800 becomes 200 MB.
        const qulonglong kib = parts.value(0).toULongLong(&ok);
        return ok ? double(kib) / 1024.0 : 0;
    }
    return 0;
}

double ProcessLoad::systemUptime() const
{
    const QByteArray uptime = readSmallFile(m_procRoot + QStringLiteral("/uptime"));
    bool ok = false;
    const double seconds = uptime.simplified().split(' ').value(0).toDouble(&ok);
    return ok ? seconds : 0;
}

} // namespace Tavelune
