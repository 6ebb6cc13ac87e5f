/*
 * Passes the main window's visibility on to the transport and hosts the content, whose height
 * decides whether the page can be seen. setShown() stores the flag before layoutContent() reads
 * it, and a resize lays out again with the same flag, so a panel not on display stays cut at any
 * width.
 */
#include "Tavelune/LoFi/LoFiPanel.h"

#include "Tavelune/LoFi/LoFiPanelContent.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/Timer/Ports/ReviewPromptService.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "LoFiPlayerKit/LoFiTransport.h"

#include <QPointer>

namespace Tavelune {

namespace {

QString troubleName(const LoFiPlayerKit::PlaybackTrouble &trouble)
{
    using Kind = LoFiPlayerKit::PlaybackTrouble::Kind;
    switch (trouble.kind) {
    case Kind::offline:
        return QStringLiteral("offline");
    case Kind::youtubeUnreachable:
        return QStringLiteral("youtubeUnreachable");
    case Kind::playerError:
        break;
    }
    // Also the answer for a value outside the enum, so a name is always returned.
    return QStringLiteral("playerError");
}

} // namespace

LoFiPanel::LoFiPanel(LoFiPlayerKit::LoFiTransport *transport, QWidget *parent)
    : BottomPanelPage(parent)
    , m_transport(transport)
    , m_content(new LoFiPanelContent(transport, this))
{
    setObjectName(QStringLiteral("lofiPanel"));
    if (m_transport) {
        // The signal reports only later changes, so the present value is handed over first.
        m_transport->setHostVisible(MainWindowVisibility::shared().isVisible());
        m_transport->onPlaybackTrouble = &LoFiPanel::recordTrouble;
        // The connection ends with the panel, not with the transport, so the guard covers a
        // transport destroyed first.
        QPointer<LoFiPlayerKit::LoFiTransport> transportAlive(m_transport);
        connect(
            &MainWindowVisibility::shared(), &MainWindowVisibility::objectWillChange, this, [transportAlive] {
                if (transportAlive)
                    transportAlive->setHostVisible(MainWindowVisibility::shared().isVisible());
            });
    }
    setShown(false);
}

LoFiPanel::~LoFiPanel() = default;

LoFiPlayerKit::LoFiPlayerView &LoFiPanel::page() const
{
    return m_content->page();
}

void LoFiPanel::recordTrouble(const LoFiPlayerKit::PlaybackTrouble &trouble)
{
    ReviewPromptService::shared().recordNegativeMoment();
    DiagLog::shared().log(
        QStringLiteral("lofi"), QStringLiteral("playback trouble: ") + troubleName(trouble));
}

void LoFiPanel::setShown(bool shown)
{
    m_shown = shown;
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_content->setShown(shown);
    layoutContent();
}

void LoFiPanel::resizeEvent(QResizeEvent *)
{
    layoutContent();
}

// At a width of 392 the content is 400 wide, from -4 to 396, and either 265 or 0 tall.
void LoFiPanel::layoutContent()
{
    // Four points beyond the slot at each side; cut to nothing while not on display.
    m_content->setGeometry(-4, 0, width() + 8, m_shown ? contentHeight : 0);
}

} // namespace Tavelune
