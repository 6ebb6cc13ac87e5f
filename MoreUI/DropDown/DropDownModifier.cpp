/*
 * Moves one face widget between two parents: the control itself while closed, and a frame laid
 * over the window while open. Clicks on the header or outside just flip the expanded flag; its
 * subscription calls follow(), which builds the frame, list and dimming layer if needed and starts
 * the slide. As the slide moves, layoutOpen() places the open parts again, and once a closing
 * slide has ended, tearDown() takes the face back. A null m_frame therefore means closed.
 */
#include "MoreUI/DropDown/DropDownModifier.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace MoreUI {

namespace {

Animation headerSpring()
{
    return Animation::spring(0.5, 0.85, 0);
}

void paintDropDownBody(QPainter &painter, const QRectF &rect, const DDConfig &config)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), config.radius, config.radius);
    painter.fillPath(shape, config.bgColor);
    painter.setPen(QPen(QColor(142, 142, 147), 1));
    painter.drawPath(shape);
}

// The open control over the window: the header and the list on one body.
class DropDownOpenFrame final : public QWidget
{
public:
    DropDownOpenFrame(const DDConfig &config, QWidget *parent)
        : QWidget(parent)
        , m_config(config)
    { }

    // In the frame's own coordinates; layoutOpen() sets it, and the divider, the face's placement
    // and the click test read it.
    QRect header;
    bool expanded = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintDropDownBody(painter, QRectF(rect()), m_config);
        if (!m_config.ddDividerShown || !expanded)
            return;
        // The divider between the header and the open list.
        const bool above = m_config.ddType == DDConfig::DropDownPickerState::top;
        const double y = above ? header.top() : header.bottom() + 1;
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(
            QPointF(m_config.ddDividerPadding, y), QPointF(width() - m_config.ddDividerPadding, y));
    }

private:
    const DDConfig &m_config;
};

} // namespace

DropDownModifier::DropDownModifier(DDConfig config, Vodoziriru::Published<bool> &expanded,
    ViewBuilder dimView, ViewBuilder contentView, QWidget *face, QWidget *parent, const AnimationClock &clock)
    : QWidget(parent)
    , m_config(std::move(config))
    , m_expanded(expanded)
    , m_dimView(std::move(dimView))
    , m_contentView(std::move(contentView))
    , m_face(face)
    , m_openness(0, this, clock)
    , m_nextAnimation(headerSpring())
{
    setFixedSize(sizeHint());
    m_face->setParent(this);
    // Lets clicks on the face reach the widget under it, this one or the open frame, where they
    // are handled.
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_face->setGeometry(headerRectIn(this));
    connect(&m_openness, &AnimatedValue::changed, this, [this] {
        layoutOpen();
        emit opennessChanged();
        if (!m_expanded.get() && !m_openness.isAnimating())
            tearDown();
    });
    m_subscription = m_expanded.sink([this](bool open) { follow(open); });
}

DropDownModifier::~DropDownModifier()
{
    // Unsubscribing first keeps a flag change from reaching follow() during the deletions. The
    // layer and the frame are children of the window, so they wouldn't go with this widget; the
    // face, while open, goes with the frame.
    m_subscription.reset();
    delete m_dim;
    delete m_frame;
}

double DropDownModifier::windowIndex(const QWidget *window)
{
    const QVariant stored = window->property(zIndexProperty);
    return stored.isValid() ? stored.toDouble() : 1000;
}

QSize DropDownModifier::sizeHint() const
{
    return { int(std::lround(m_config.width)), int(std::lround(m_config.height)) };
}

QRect DropDownModifier::headerRectIn(const QWidget *frame) const
{
    const int padding = int(headerPadding);
    if (frame == this)
        return rect().adjusted(padding, 0, -padding, 0);
    return static_cast<const DropDownOpenFrame *>(frame)->header.adjusted(padding, 0, -padding, 0);
}

void DropDownModifier::headerClicked()
{
    QWidget *top = window();
    // With nothing stored, the first header click in a window gives 1001 and the next, on
    // whichever drop-down, 1002.
    m_zIndex = windowIndex(top) + 1;
    top->setProperty(zIndexProperty, m_zIndex);
    raise();
    if (m_dim)
        m_dim->raise();
    if (m_frame)
        m_frame->raise();
    m_nextAnimation = headerSpring();
    m_expanded = !m_expanded.get();
}

void DropDownModifier::dimClicked()
{
    // Has to be set before the flag is written, since follow() takes the animation from here.
    m_nextAnimation = Animation::spring(0.3, 0.85, 0);
    m_expanded = !m_expanded.get();
}

void DropDownModifier::follow(bool expanded)
{
    const Animation animation = m_nextAnimation;
    m_nextAnimation = headerSpring();
    // Reopening in the middle of closing finds the frame still there and turns the slide round
    // without building a second list.
    if (expanded && !m_frame)
        build();
    if (m_frame)
        static_cast<DropDownOpenFrame *>(m_frame.data())->expanded = expanded;
    // The layer goes as soon as closing begins, so it no longer catches clicks while the list
    // slides in.
    if (m_dim)
        m_dim->setVisible(expanded);
    m_openness.animateTo(expanded ? 1 : 0, animation);
}

void DropDownModifier::build()
{
    QWidget *top = window();
    m_dim = m_dimView ? m_dimView() : new QWidget;
    m_dim->setParent(top);
    m_dim->setGeometry(top->rect());
    m_dim->installEventFilter(this);
    m_dim->show();
    m_dim->raise();
    auto *frame = new DropDownOpenFrame(m_config, top);
    m_frame = frame;
    frame->installEventFilter(this);
    m_list = m_contentView ? m_contentView() : new QWidget;
    m_list->setParent(frame);
    m_list->show();
    m_face->setParent(frame);
    m_face->show();
    top->installEventFilter(this);
    layoutOpen();
    frame->show();
    frame->raise();
}

void DropDownModifier::layoutOpen()
{
    auto *frame = static_cast<DropDownOpenFrame *>(m_frame.data());
    if (!frame)
        return;
    const QRect header(mapTo(window(), QPoint(0, 0)), size());
    const int listHeight = m_list->sizeHint().expandedTo(m_list->minimumSize()).height();
    // Clamped because a spring can pass its target: at 1.04 a list 200 high still shows 200; at
    // 0.25 it shows 50.
    const int shown = int(std::lround(listHeight * std::clamp(openness(), 0.0, 1.0)));
    const bool above = m_config.ddType == DDConfig::DropDownPickerState::top;
    if (above) {
        frame->setGeometry(header.x(), header.y() - shown, header.width(), header.height() + shown);
        frame->header = QRect(0, shown, header.width(), header.height());
        // With 50 of 200 shown, the list starts at -150 and its lowest 50 pixels fill the space
        // over the header.
        m_list->setGeometry(0, shown - listHeight, header.width(), listHeight);
    } else {
        frame->setGeometry(header.x(), header.y(), header.width(), header.height() + shown);
        frame->header = QRect(0, 0, header.width(), header.height());
        // Under a header 40 high the same list starts at -110 and ends at 90, the frame's bottom
        // edge.
        m_list->setGeometry(0, header.height() + shown - listHeight, header.width(), listHeight);
    }
    m_face->setGeometry(headerRectIn(frame));
    m_face->raise();
    frame->update();
    if (m_dim)
        m_dim->setGeometry(window()->rect());
}

void DropDownModifier::tearDown()
{
    if (!m_frame)
        return;
    window()->removeEventFilter(this);
    // The face has to leave the frame before the frame is deleted, or it would be destroyed as its
    // child.
    m_face->setParent(this);
    m_face->setGeometry(headerRectIn(this));
    m_face->show();
    // The click that closed it may still be on its way through these.
    for (QWidget *gone : { m_dim.data(), m_frame.data() }) {
        if (gone) {
            gone->hide();
            gone->deleteLater();
        }
    }
    // Cleared now although the deletion comes later, so that a reopening builds new parts and
    // paintEvent() draws the closed body again.
    m_dim = nullptr;
    m_frame = nullptr;
    m_list = nullptr;
    update();
}

void DropDownModifier::paintEvent(QPaintEvent *)
{
    if (m_frame)
        return; // the open frame draws the header
    QPainter painter(this);
    paintDropDownBody(painter, QRectF(rect()), m_config);
}

void DropDownModifier::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        headerClicked();
}

bool DropDownModifier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dim && event->type() == QEvent::MouseButtonPress) {
        dimClicked();
        return true;
    }
    if (watched == m_frame && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Releases that the list's widgets leave unhandled arrive here too; those outside the
        // header are swallowed.
        if (static_cast<DropDownOpenFrame *>(m_frame.data())->header.contains(mouse->position().toPoint()))
            headerClicked();
        return true;
    }
    // A resize can move the control within the window, and the layer has to cover the new size.
    if (watched == window() && event->type() == QEvent::Resize)
        layoutOpen();
    return false;
}

} // namespace MoreUI
