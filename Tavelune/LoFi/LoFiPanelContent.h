#pragma once

#include <QWidget>

namespace LoFiPlayerKit {
class LoFiPlayerView;
class LoFiTransport;
} // namespace LoFiPlayerKit

namespace MoreUI {
class VisualEffectView;
}

namespace Tavelune {

// The LoFi panel's face: a divider over the player page, on the menu
// material behind the window tinted with the theme's background. While not
// shown it draws no backdrop and takes no clicks; its owner cuts its height.
class LoFiPanelContent final : public QWidget
{
    Q_OBJECT
public:
    explicit LoFiPanelContent(LoFiPlayerKit::LoFiTransport *transport, QWidget *parent = nullptr);

    void setShown(bool shown);
    bool showsBackdrop() const { return m_shown; }
    LoFiPlayerKit::LoFiPlayerView &page() const { return *m_page; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme();

    bool m_shown = false;
    MoreUI::VisualEffectView *m_blur;
    LoFiPlayerKit::LoFiPlayerView *m_page;
};

} // namespace Tavelune
