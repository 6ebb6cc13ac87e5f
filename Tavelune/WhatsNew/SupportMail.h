#pragma once

#include "Vodoziriru/System/DesktopEntry.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace Tavelune {

// The support e-mail: a mailto: link to the support address with the program
// version in the subject and a short block about the computer at the end of the
// body, handed to the desktop's mail program. When there is none, it fails to
// start, or the link went to a web browser, a fallback dialog offers to copy
// or save the message instead. Main thread.
class SupportMail
{
public:
    enum class ReportAnswer { withReport, withoutReport, cancel };

    struct Environment
    {
        QString address;
        std::function<std::optional<Vodoziriru::DesktopEntry>()> mailHandler;
        std::function<bool(const Vodoziriru::DesktopEntry &, const QUrl &)> launch;
        std::function<void(const QUrl &, const QString &titleKey)> showFallback;
        std::function<void(int milliseconds, std::function<void()>)> after;
        std::function<ReportAnswer()> askAttachReport;
        std::function<QString()> report;
        std::function<QString()> headerBlock;
        QString home;
    };

    explicit SupportMail(Environment environment);
    // The desktop's mail handler, its dialogs and the running program's report.
    static SupportMail &shared();

    // Asks whether to add the diagnostic report, then writes to support.
    void contactSupport();
    void requestFeature();

    void askAttachDiagnostics(const QString &subject, const QString &body);
    void compose(const QString &subject, const QString &body, bool includeReport);
    std::optional<QUrl> mailtoUrl(const QString &subject, const QString &body) const;
    void openMailLink(const std::optional<QUrl> &link);

    // "To: ...", "Subject: ..." (the labels in the user's language) and the body of a mailto: link.
    static QString plainMessage(const QUrl &link);
    // A handler that is a web browser rather than a mail program.
    static bool isBrowser(const Vodoziriru::DesktopEntry &entry);
    // "---", "Build: ...", "OS: ... (arch)", "Computer: model, N GB" of this computer.
    static QString computerHeaderBlock();
    // The same for a computer of `model` with `memoryGiB`: the computer line
    // leaves an unknown part out, and is left out when both are unknown.
    static QString computerHeaderBlockFor(const QString &model, qint64 memoryGiB);

private:
    Environment m_env;
};

} // namespace Tavelune
