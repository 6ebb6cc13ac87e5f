/*
 * Composes support and feature request messages as mailto: links and passes them to the desktop's
 * mail handler. Every route ends in mailtoUrl, which adds the version and the computer block, and
 * then openMailLink, which launches the handler or shows the fallback. Dialogs, launching, delays
 * and the report are all reached through the Environment, so shared() is the one place that ties
 * this class to the desktop.
 */
#include "Tavelune/WhatsNew/SupportMail.h"

#include "Tavelune/About/AppLinks.h"
#include "Tavelune/WhatsNew/DiagnosticReport.h"
#include "Tavelune/WhatsNew/SupportMailDialogs.h"

#include "MoreUI/Localization/Localized.h"
#include "Vodoziriru/System/MimeApps.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QSysInfo>
#include <QTimer>
#include <QUrlQuery>

namespace Tavelune {
namespace {

// Entry IDs without the ".desktop" suffix, which isBrowser strips before it looks here.
const QStringList browserIds {
    "firefox",
    "firefox-esr",
    "org.mozilla.firefox",
    "chromium",
    "chromium-browser",
    "google-chrome",
    "google-chrome-beta",
    "google-chrome-unstable",
    "brave-browser",
    "com.brave.Browser",
    "microsoft-edge",
    "vivaldi-stable",
    "opera",
    "org.gnome.Epiphany",
};

} // namespace

SupportMail::SupportMail(Environment environment)
    : m_env(std::move(environment))
{ }

SupportMail &SupportMail::shared()
{
    // Built on the first call and kept until the program ends, so the delayed fallback can rely on
    // the object still existing. The address and home directory are read once, at that moment; the
    // functions run anew on each use.
    static SupportMail mail(Environment {
        .address = AppLinks::supportAddress(),
        .mailHandler
        = [] { return Vodoziriru::MimeApps::defaultApplication(QStringLiteral("x-scheme-handler/mailto")); },
        .launch
        = [](const Vodoziriru::DesktopEntry &entry, const QUrl &url) { return bool(entry.launch({ url })); },
        .showFallback
        = [](const QUrl &link,
              const QString &titleKey) { SupportMailDialogs::showNoMailFallback(link, titleKey); },
        .after = [](int ms, std::function<void()> work) { QTimer::singleShot(ms, qApp, std::move(work)); },
        .askAttachReport = SupportMailDialogs::askAttachReport,
        .report = DiagnosticReport::build,
        .headerBlock = computerHeaderBlock,
        .home = QDir::homePath(),
    });
    return mail;
}

void SupportMail::contactSupport()
{
    askAttachDiagnostics(MoreUI::localized(QStringLiteral("mail_subject_support_request")), QString());
}

// Goes straight to the link without asking about a report, since a feature request does not carry
// one.
void SupportMail::requestFeature()
{
    const QString subject = MoreUI::localized(QStringLiteral("mail_subject_feature_request"));
    openMailLink(mailtoUrl(subject, MoreUI::localized(QStringLiteral("mail_body_feature_request"))));
}

void SupportMail::askAttachDiagnostics(const QString &subject, const QString &body)
{
    switch (m_env.askAttachReport()) {
    case ReportAnswer::withReport:
        compose(subject, body, true);
        break;
    case ReportAnswer::withoutReport:
        compose(subject, body, false);
        break;
    case ReportAnswer::cancel:
        break;
    }
}

void SupportMail::compose(const QString &subject, const QString &body, bool includeReport)
{
    QStringList lines;
    if (!body.isEmpty())
        lines << body;
    if (includeReport) {
        // Joined by line breaks, these empty entries become blank lines above the report: four
        // when there is no body, leaving the user room to write, and one to separate the report
        // from a given body.
        for (int i = lines.isEmpty() ? 4 : 1; i > 0; --i)
            lines << QString();
        lines << m_env.report();
    }
    openMailLink(mailtoUrl(subject, lines.join(u'\n')));
}

std::optional<QUrl> SupportMail::mailtoUrl(const QString &subject, const QString &body) const
{
    const QString version = DiagnosticReport::appVersionString();
    // The version comes first in both cases, followed by the given subject or, when that is empty,
    // by " — support".
    const QString subjectLine
        = version + (subject.isEmpty() ? QStringLiteral(" — support") : QStringLiteral(" — ") + subject);
    // The pass over the text comes after everything has been joined, so it covers the report and
    // the computer block as well as the caller's body.
    const QString fullBody = DiagnosticReport::anonymised(
        (body.isEmpty() ? QString() : body) + QStringLiteral("\n\n") + m_env.headerBlock(), m_env.home);
    // toPercentEncoding leaves exactly A-Z, a-z, 0-9, "-", ".", "_" and "~" as they are.
    const QByteArray text = "mailto:" + m_env.address.toUtf8()
        + "?subject=" + QUrl::toPercentEncoding(subjectLine) + "&body=" + QUrl::toPercentEncoding(fullBody);
    // The text is already percent-encoded and must be parsed as such. A subject "A & B" is
    // "A%20%26%20B" here, so its "&" cannot end the field early. If parsing fails the result is
    // empty, and openMailLink then does nothing.
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void SupportMail::openMailLink(const std::optional<QUrl> &link)
{
    if (!link)
        return;
    const auto handler = m_env.mailHandler();
    if (!handler) {
        m_env.showFallback(*link, QStringLiteral("support_fallback_title_noapp"));
        return;
    }
    // A handler that fails to start is treated like a missing one and gets the same title.
    if (!m_env.launch(*handler, *link)) {
        m_env.showFallback(*link, QStringLiteral("support_fallback_title_noapp"));
        return;
    }
    // A successful launch does not prove that a message window opened when the handler is a
    // browser, so the fallback follows a second later. The link is copied because the argument is
    // gone by the time the delayed call runs.
    if (isBrowser(*handler)) {
        const QUrl url = *link;
        m_env.after(
            1000, [this, url] { m_env.showFallback(url, QStringLiteral("support_fallback_title_browser")); });
    }
}

// In a mailto: link the path is the recipient. Full decoding turns "%0A" back into line breaks and
// "%26" into "&", which undoes the encoding done in mailtoUrl.
QString SupportMail::plainMessage(const QUrl &link)
{
    const QUrlQuery query(link);
    return MoreUI::localized(QStringLiteral("support_message_to")) + u' ' + link.path() + u'\n'
        + MoreUI::localized(QStringLiteral("support_message_subject")) + u' '
        + query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded) + QStringLiteral("\n\n")
        + query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
}

// An entry that declares itself a handler for web addresses is a browser at once. The ID list
// catches those whose entry does not say so; the suffix ".desktop" has 8 characters, and case is
// ignored.
bool SupportMail::isBrowser(const Vodoziriru::DesktopEntry &entry)
{
    for (const QString &type : entry.mimeTypes)
        if (type == u"x-scheme-handler/http" || type == u"x-scheme-handler/https")
            return true;
    QString id = entry.id;
    if (id.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive))
        id.chop(8);
    return browserIds.contains(id, Qt::CaseInsensitive);
}

QString SupportMail::computerHeaderBlock()
{
    return computerHeaderBlockFor(DiagnosticReport::computerModel(), DiagnosticReport::physicalMemoryGiB());
}

QString SupportMail::computerHeaderBlockFor(const QString &model, qint64 memoryGiB)
{
    // The architecture is the one Qt was built for, so a program running under emulation reports
    // its own and not the machine's.
    QStringList lines {
        QStringLiteral("---"),
        QStringLiteral("Build: ") + DiagnosticReport::appVersionString(),
        QStringLiteral("OS: %1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::buildCpuArchitecture()),
    };
    if (const QString computer = DiagnosticReport::computerText(model, memoryGiB); !computer.isEmpty())
        lines << QStringLiteral("Computer: ") + computer;
    return lines.join(u'\n');
}

} // namespace Tavelune
