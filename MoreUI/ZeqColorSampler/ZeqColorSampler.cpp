/*
 * Runs one colour pick at a time, through either a loupe window or the desktop portal. The public
 * entry points lead to start(), which ends any run under way, stores the new handlers and chooses
 * the picker. Results, cancellations and failures to start come together in finishSampling(),
 * which tears the run down through clear() and then reports.
 */
#include "MoreUI/ZeqColorSampler/ZeqColorSampler.h"

#include "MoreUI/ZeqColorSampler/ZeqColorSamplerWindow.h"

#include "Platform/PortalColorPicker.h"

#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>

namespace MoreUI {

ZeqColorSampler::ZeqColorSampler() = default;
ZeqColorSampler::~ZeqColorSampler() = default;

ZeqColorSampler &ZeqColorSampler::shared()
{
    static auto *sampler = new ZeqColorSampler; // never released: windows may still report into it
    return *sampler;
}

ZeqColorSamplerWindow *ZeqColorSampler::screenPickerWindow() const
{
    return m_window;
}

bool ZeqColorSampler::hasX11()
{
    if (QGuiApplication::platformName() != u"xcb")
        return false;
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && x11->display();
}

bool ZeqColorSampler::isAvailable()
{
    return hasX11() || Platform::PortalColorPicker::isAvailable(QDBusConnection::sessionBus());
}

void ZeqColorSampler::show(LocationHandler locationChange, SelectionHandler selectionHandler)
{
    shared().start(std::move(locationChange), std::move(selectionHandler), false);
}

void ZeqColorSampler::show(SelectionHandler selectionHandler)
{
    shared().start(nullptr, std::move(selectionHandler), false);
}

ZeqColorSampler::SampleFuture ZeqColorSampler::sample()
{
    auto future = Vodoziriru::Flow::Future<std::optional<QColor>>::promise(Platform::DispatchQueue::main());
    // The handler holds a share of the future, so it lives until the run ends even if the caller
    // drops it.
    show(nullptr, [future](std::optional<QColor> color) { future->complete(color); });
    return future;
}

void ZeqColorSampler::selectColor(SelectionHandler selectionHandler)
{
    shared().start(nullptr, std::move(selectionHandler), true);
}

void ZeqColorSampler::start(
    LocationHandler locationChange, SelectionHandler selectionHandler, bool portalFirst)
{
    // This has to come before the new handlers are stored, or the old run's end would be reported
    // to the new caller. The portal is asked too because a run may have an empty selection
    // handler.
    if (m_selection || (m_portal && m_portal->isPicking()))
        finishSampling(std::nullopt); // the run under way is cancelled
    clear();
    m_selection = std::move(selectionHandler);
    m_location = std::move(locationChange);

    const QDBusConnection bus = QDBusConnection::sessionBus();
    if ((portalFirst || !hasX11()) && Platform::PortalColorPicker::isAvailable(bus)) {
        m_location = nullptr; // the desktop's picker reports no moves
        startPortal();
        return;
    }
    if (!hasX11()) {
        finishSampling(std::nullopt);
        return;
    }
    FrozenScreens screens = FrozenScreens::grab();
    auto *window = new ZeqColorSamplerWindow(std::move(screens), this);
    // Stored before begin(), so that a run ending during that call can already find and close the
    // window.
    m_window = window;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    m_cursorHidden = true;
    // If the run has already ended inside begin(), m_window no longer equals window and must not
    // be finished again.
    if (!window->begin(QCursor::pos()) && m_window == window)
        finishSampling(std::nullopt);
}

void ZeqColorSampler::startPortal()
{
    if (!m_portal)
        m_portal = std::make_unique<Platform::PortalColorPicker>(QDBusConnection::sessionBus());
    m_portal->pick([this](std::optional<Platform::PortalColor> picked) {
        std::optional<QColor> color;
        if (picked)
            color = QColor::fromRgbF(float(picked->red), float(picked->green), float(picked->blue));
        finishSampling(color);
    });
}

void ZeqColorSampler::finishSampling(std::optional<QColor> color)
{
    // Taking the handler out first means that a nested call finds none and cannot report twice. It
    // is called last, after the teardown, so it may start a new run at once.
    SelectionHandler handler = std::exchange(m_selection, nullptr);
    clear();
    if (handler)
        handler(color);
}

void ZeqColorSampler::clear()
{
    // Override cursors form a stack, so each one set must be restored exactly once; the flag keeps
    // repeated calls from removing someone else's.
    if (m_cursorHidden) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorHidden = false;
    }
    if (ZeqColorSamplerWindow *window = m_window) {
        // Cleared before end(), so a call back into here finds no window. Deletion is deferred
        // because the window's own code may still be on the call stack.
        m_window = nullptr;
        window->end();
        window->deleteLater();
    }
    if (m_portal)
        m_portal->cancel(); // its handler finds no run left to end
    m_location = nullptr;
}

} // namespace MoreUI
