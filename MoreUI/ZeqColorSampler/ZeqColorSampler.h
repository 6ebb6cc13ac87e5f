#pragma once

#include "MoreUI/ZeqColorSampler/ZeqColorSamplerDelegate.h"

#include "Vodoziriru/Flow/Future.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace Platform {
class PortalColorPicker;
}

namespace MoreUI {

class ZeqColorSamplerWindow;

// Picking a colour from anywhere on the screen. One shared sampler runs one
// sampling run at a time; a new run cancels the one under way. A run always
// ends with exactly one call of its selection handler: the colour, or none
// when cancelled.
//
// On X11 the run shows a loupe over a frozen picture of the screens (the
// location handler follows it). Elsewhere the desktop portal's own picker
// does the picking, without a loupe or location reports; with no portal
// either, a run ends at once with none.
class ZeqColorSampler final : public QObject, public ZeqColorSamplerDelegate
{
    Q_OBJECT
public:
    using SampleFuture = std::shared_ptr<Vodoziriru::Flow::Future<std::optional<QColor>>>;

    static ZeqColorSampler &shared();

    static void show(LocationHandler locationChange, SelectionHandler selectionHandler);
    void show(SelectionHandler selectionHandler);
    // The picked colour, or none when cancelled, on the main queue.
    static SampleFuture sample();
    // The desktop's own picker where a portal offers one, else the loupe.
    static void selectColor(SelectionHandler selectionHandler);

    // Whether this session can pick from the screen at all.
    static bool isAvailable();
    static bool hasX11();

    ZeqColorSamplerWindow *screenPickerWindow() const;
    const SelectionHandler &selectionHandlerBlock() const { return m_selection; }
    const LocationHandler &locationChangedBlock() const override { return m_location; }

    void finishSampling(std::optional<QColor> color) override;

private:
    ZeqColorSampler();
    ~ZeqColorSampler() override;
    void start(LocationHandler locationChange, SelectionHandler selectionHandler, bool portalFirst);
    void startPortal();
    void clear();

    QPointer<ZeqColorSamplerWindow> m_window;
    SelectionHandler m_selection;
    LocationHandler m_location;
    std::unique_ptr<Platform::PortalColorPicker> m_portal;
    bool m_cursorHidden = false;
};

} // namespace MoreUI
