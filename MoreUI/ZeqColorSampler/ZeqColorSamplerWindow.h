#pragma once

#include "MoreUI/ZeqColorSampler/FrozenScreens.h"

#include <QWidget>

namespace MoreUI {

class ZeqColorSamplerDelegate;
class ZeqColorSamplerView;

// The loupe of a sampling run: a small round window above everything that
// follows the pointer and shows the frozen screens enlarged under it. It
// holds the pointer and the keyboard while it is up: the wheel changes the
// enlargement, a click takes the colour under the pointer's hot spot, and
// Escape, losing the grab or being hidden cancels.
class ZeqColorSamplerWindow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int loupeSize = 125;
    static constexpr double minZoom = 2;
    static constexpr double maxZoom = 24;

    ZeqColorSamplerWindow(FrozenScreens screens, ZeqColorSamplerDelegate *delegate);

    double pixelZoom() const { return m_pixelZoom; }
    const QImage &image() const { return m_image; }
    ZeqColorSamplerView *view() const { return m_view; }
    // How many device pixels a side the loupe shows at an enlargement: the
    // fewest that fill it, odd so that one of them is the centre.
    static int capturedPixels(double zoom);

    // Shows the loupe on the pointer and grabs the pointer and the keyboard;
    // false when either grab was refused.
    bool begin(QPointF pointer);
    // Ends without reporting: the sampler is done with this loupe.
    void end();
    // What a move of the pointer does: capture, report, follow.
    void pointerMoved(QPointF global);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void cancel();

    FrozenScreens m_screens;
    ZeqColorSamplerDelegate *m_delegate;
    ZeqColorSamplerView *m_view;
    double m_pixelZoom = 7;
    QImage m_image;
    QPointF m_pointer;
    bool m_running = false;
};

} // namespace MoreUI
