/*
 * Builds the credits window and manages its single instance. The view turns lists of links into
 * titled cards with buttons: one list is fixed in the constructor, the other is parsed from a JSON
 * resource by openSourceLinks(). showThirdPartyComponentsWindow() raises the window the slot
 * already has, or makes one, attaches it and keeps it transparent until it is centred. OK closes
 * the window through the same slot, so it does nothing for a view that was never attached there.
 */
#include "Tavelune/About/ThirdPartyComponentsView.h"

#include "Tavelune/About/AppLinks.h"
#include "Tavelune/About/FlowLayout.h"
#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/CenterWindow.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

using MoreUI::localized;

// The rounded card under a section's description and buttons.
class AttributionCard final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A tenth of the text colour gives a faint tint on both light and dark backgrounds. It is
        // read at each paint, so it follows the palette.
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), 8, 8);
    }
};

// Makes a bold heading above a card that holds the description and, when there are links, a
// wrapping row of buttons. The section belongs to `parent`, and everything inside belongs to the
// section.
QWidget *attributionSection(const QString &title, const QString &description,
    const std::vector<AttributionLink> &links, QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *heading = new QLabel(title, section);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);

    auto *card = new AttributionCard(section);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    cardLayout->setSpacing(8);
    auto *text = new QLabel(description, card);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);
    cardLayout->addWidget(text);
    // Without links neither the button layout nor the extra gap above it is added.
    if (!links.empty()) {
        auto *buttons = new FlowLayout(8, 6, Qt::AlignLeft);
        const QColor symbolColour = section->palette().color(QPalette::ButtonText);
        for (const AttributionLink &link : links) {
            auto *button = new QPushButton(
                MoreUI::SymbolIcons::icon(link.systemImage, symbolColour), link.title, card);
            button->setToolTip(link.url.toString());
            // The address is copied because `links` may be gone by the time of a click. A main
            // window that is showing is hidden before the page opens; with no AppDelegate the page
            // still opens.
            QObject::connect(button, &QPushButton::clicked, button, [url = link.url] {
                if (AppDelegate *delegate = AppDelegate::shared())
                    if (delegate->mainWindowController().appShown())
                        delegate->mainWindowController().hideMainWindow();
                AppLinks::open(url);
            });
            buttons->addWidget(button);
        }
        cardLayout->addSpacing(4);
        cardLayout->addLayout(buttons);
    }
    layout->addWidget(card);
    return section;
}

// A resource that cannot be opened yields empty data, from which openSourceLinks() makes an empty
// list.
QByteArray creditsFile()
{
    QFile file(QStringLiteral(":/credits/credits.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Works keep the order of the file, and the licences follow in order of first use. Works A and B,
// both under licence L, give A, B, L. Malformed JSON ends as an empty array and so as an empty
// list.
std::vector<AttributionLink> ThirdPartyComponentsView::openSourceLinks(const QByteArray &creditsJson)
{
    std::vector<AttributionLink> works;
    std::vector<AttributionLink> licences;
    QStringList seen;
    const QJsonArray entries
        = QJsonDocument::fromJson(creditsJson).object().value(QStringLiteral("entries")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QUrl page(entry.value(QStringLiteral("url")).toString());
        const QString name = entry.value(QStringLiteral("name")).toString();
        // An entry without a name or an https page gets no work button, yet its licence is still
        // considered below.
        if (!name.isEmpty() && page.scheme() == QStringLiteral("https"))
            works.push_back({ name, QStringLiteral("chevron.left.forwardslash.chevron.right"), page });
        const QString licence = entry.value(QStringLiteral("license")).toString();
        const QUrl licencePage(entry.value(QStringLiteral("licenseUrl")).toString());
        if (!licence.isEmpty() && licencePage.scheme() == QStringLiteral("https")
            && !seen.contains(licence)) {
            // Noted once the licence is accepted, so an entry with an unusable licence page does
            // not block a later one with a good page. The first accepted page is the one used.
            seen << licence;
            licences.push_back({ localized(QStringLiteral("about_thirdparty_license.%@"), licence),
                QStringLiteral("doc.text"), licencePage });
        }
    }
    works.insert(works.end(), licences.begin(), licences.end());
    return works;
}

ThirdPartyComponentsView::ThirdPartyComponentsView(QWidget *parent)
    : QWidget(parent)
    , m_ok(new QPushButton(localized(QStringLiteral("about_thirdparty_ok")), this))
{
    const std::vector<AttributionLink> youtube {
        { localized(QStringLiteral("about_thirdparty_youtube_terms")), QStringLiteral("doc.text"),
            QUrl(QStringLiteral("https://www.youtube.com/t/terms")) },
        { localized(QStringLiteral("about_thirdparty_google_privacy")), QStringLiteral("hand.raised"),
            QUrl(QStringLiteral("https://policies.google.com/privacy")) },
        { localized(QStringLiteral("about_thirdparty_youtube_api_terms")), QStringLiteral("doc.text"),
            QUrl(QStringLiteral(
                "https://developers.google.com/youtube/terms/api-services-terms-of-service")) },
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->setSpacing(14);
    layout->addWidget(attributionSection(localized(QStringLiteral("about_thirdparty_youtube_title")),
        localized(QStringLiteral("about_thirdparty_youtube_text")), youtube, this));
    layout->addWidget(attributionSection(localized(QStringLiteral("about_thirdparty_oss_title")),
        localized(QStringLiteral("about_thirdparty_oss_text")), openSourceLinks(creditsFile()), this));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    layout->addLayout(bottom);
    setMinimumWidth(460);
    // Lets Return press the button while it has the focus, which showThirdPartyComponentsWindow()
    // gives it.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [] {
        SingletonWindow &slot = thirdPartyComponentsWindow();
        if (QWidget *window = slot.window()) {
            // The window deletes itself on close, but through the event loop, so the button being
            // clicked still exists while this handler finishes.
            window->close();
            slot.detach();
        }
    });
}

SingletonWindow &thirdPartyComponentsWindow()
{
    // Created on the first call and never deleted, so the slot stays valid even while other static
    // objects are destroyed at exit.
    static auto *slot = new SingletonWindow(QStringLiteral("ThirdPartyComponents"), false);
    return *slot;
}

void showThirdPartyComponentsWindow()
{
    SingletonWindow &slot = thirdPartyComponentsWindow();
    if (slot.raiseExisting())
        return;
    // It has no parent, which makes it a window of its own; deleting on close is what frees it.
    auto *window = new ThirdPartyComponentsView;
    window->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("wnd_ThirdPartyComponents"));
    window->setWindowTitle(localized(QStringLiteral("about_thirdparty_title")));
    // Invisible at first, so the user does not see it jump from its first position to the centre.
    window->setWindowOpacity(0);
    slot.attach(window);
    // The wrapped descriptions make the height depend on the width, so it is asked for at 460, the
    // minimum width. A result of zero or less falls back to the size hint.
    window->resize(
        460, window->heightForWidth(460) > 0 ? window->heightForWidth(460) : window->sizeHint().height());
    window->show();
    window->activateWindow();
    window->okButton().setFocus();
    // One turn later the size follows the content: centre it there, then show it.
    QTimer::singleShot(0, window, [window] {
        // The timer is bound to the window, so this does not run if the window is destroyed first.
        centerWindow(*window, 0, 0);
        window->setWindowOpacity(1);
    });
}

} // namespace Tavelune
