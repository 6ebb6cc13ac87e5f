/*
 * Fades a rounded shape in when the model's signal changes value and out again after shownSeconds.
 * The subscription calls setShown(), which animates the opacity, and each animation step triggers
 * a repaint. The scheduler can be passed in, with a single-shot timer as the default.
 */
#include "Tavelune/MainWindow/NotificationView.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace Tavelune {

NotificationView::NotificationView(
    NotificationViewModel &model, QWidget *parent, Scheduler schedule, const MoreUI::AnimationClock &clock)
    : QWidget(parent)
    , m_schedule(schedule ? std::move(schedule) : Scheduler([](double seconds, std::function<void()> work) {
        QTimer::singleShot(int(seconds * 1000), std::move(work));
    }))
    , m_opacity(0, this, clock)
{
    // The view lets clicks through to what lies under it, even at zero opacity.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    connect(&m_opacity, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    // The value at hand when the view is made is no request.
    auto last = std::make_shared<std::optional<bool>>();
    m_subscription = model.signal.sink([this, last](const bool &value) {
        // A request is a change, not a particular value: after a first false, true is a request, a
        // second true is not, and false is one again.
        const bool isRequest = last->has_value() && **last != value;
        *last = value;
        if (!isRequest)
            return;
        setShown(true);
        // The view may be destroyed before the delayed work runs.
        QPointer<NotificationView> self(this);
        m_schedule(shownSeconds, [self] {
            if (self)
                self->setShown(false);
        });
    });
}

void NotificationView::setShown(bool shown)
{
    m_shown = shown;
    m_opacity.animateTo(shown ? 1.0 : 0.0, MoreUI::Animation::easeInOut(0.3));
}

void NotificationView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity.value());
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawRoundedRect(rect(), 25, 25);
}

} // namespace Tavelune
