#pragma once

#include "Tavelune/MainWindow/Ports/BottomPanelPage.h"

#include "LoFiPlayerKit/PlaybackTrouble.h"

namespace LoFiPlayerKit {
class LoFiPlayerView;
class LoFiTransport;
} // namespace LoFiPlayerKit

namespace Tavelune {

class LoFiPanelContent;

// The streaming-music page of the bottom panel: the player page with the
// program's transport on the panel's backdrop. It tells the transport
// whether the main window can be seen and logs playback trouble, counting it
// against a review request. The pager builds it once: the player page lives
// as long as the panel, and a page not on display is cut to nothing and
// takes no clicks but keeps its full height and is never hidden, since a
// hidden web view stops playing. Main thread.
class LoFiPanel final : public BottomPanelPage
{
    Q_OBJECT
public:
    static constexpr int contentHeight = 265;

    explicit LoFiPanel(LoFiPlayerKit::LoFiTransport *transport, QWidget *parent = nullptr);
    ~LoFiPanel() override;

    void setShown(bool shown) override;
    bool isShown() const { return m_shown; }

    LoFiPanelContent &content() const { return *m_content; }
    LoFiPlayerKit::LoFiPlayerView &page() const;

    // What the panel does with a trouble the player reports.
    static void recordTrouble(const LoFiPlayerKit::PlaybackTrouble &trouble);

    QSize sizeHint() const override { return { 392, 264 }; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();

    LoFiPlayerKit::LoFiTransport *m_transport;
    LoFiPanelContent *m_content;
    bool m_shown = false;
};

} // namespace Tavelune
