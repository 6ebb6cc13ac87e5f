/*
 * Builds the promo card and plays its icon's wiggle. Showing the card starts an animation whose
 * value is the time in seconds; each change turns that time into a pose, stores it in the card and
 * asks the icon to repaint. The icon reads the same pose object by reference, so no other call
 * passes it along. The pose depends on the time alone, so a run can restart at any moment.
 */
#include "Tavelune/WhatsNew/PromoCard.h"

#include "Tavelune/About/AppLinks.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#ifndef TAVELUNE_PROMO_PAGE
#define TAVELUNE_PROMO_PAGE ""
#endif

namespace Tavelune {
namespace {

QString promoText(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

bool promoDark()
{
    return MoreUI::ColorSchemeMonitor::shared().scheme() == MoreUI::ColorScheme::dark;
}

// Sets the alpha outright, replacing whatever alpha the label colour had.
QColor primaryAt(double opacity)
{
    QColor c = MoreUI::SystemColors::primaryLabel(promoDark());
    c.setAlphaF(float(opacity));
    return c;
}

// A spring of 0.5 s without bounce, reaching its target at the end of its keyframe's span.
double springShare(double t, double span)
{
    // Critically damped response 1 − (1 + wx)e^(−wx), with w = 4π. It only approaches 1, so
    // dividing by its value at the span's end makes it land there exactly: for a span of 0.25 the
    // raw share is about 0.82. Times past the span stay at 1.
    const double w = 2 * M_PI / 0.5;
    const auto share = [w](double x) { return 1 - (1 + w * x) * std::exp(-w * x); };
    return share(std::min(t, span)) / share(span);
}

// Time in seconds from the start of the run, value in degrees.
struct Key
{
    double time, value;
};

// Catmull-Rom through the swing's keyframes, flat at both ends.
double swing(double t)
{
    static constexpr std::array<Key, 6> keys { { { 0.45, 0 }, { 0.54, -9 }, { 0.68, 8 }, { 0.81, -6 },
        { 0.93, 4 }, { 1.03, -2 } } };
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        // Finds the first segment that ends at or after t: for t = 0.6 that is 0.54 to 0.68, with
        // u = 0.06 / 0.14, about 0.43.
        if (t > keys[i + 1].time)
            continue;
        const double span = keys[i + 1].time - keys[i].time, u = (t - keys[i].time) / span;
        // The slope at an inner key is that between its two neighbours. It is multiplied by the
        // span because the cubic below runs over u from 0 to 1, while the keys are unevenly
        // spaced. At 0.54 it is (8 − 0) / (0.68 − 0.45) × 0.14, about 4.9.
        const double m0 = i == 0
            ? 0
            : (keys[i + 1].value - keys[i - 1].value) / (keys[i + 1].time - keys[i - 1].time) * span;
        const double m1 = i + 2 >= keys.size()
            ? 0
            : (keys[i + 2].value - keys[i].value) / (keys[i + 2].time - keys[i].time) * span;
        const double u2 = u * u, u3 = u2 * u;
        // Cubic Hermite form: u = 0 gives this key's value and u = 1 the next one's, so
        // neighbouring segments meet without a jump.
        return (2 * u3 - 3 * u2 + 1) * keys[i].value + (u3 - 2 * u2 + u) * m0
            + (-2 * u3 + 3 * u2) * keys[i + 1].value + (u3 - u2) * m1;
    }
    return keys.back().value;
}

class CloseButton final : public QAbstractButton
{
public:
    CloseButton()
    {
        // 20 × 20 drawn, 4 more on every side to hit.
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(4, 4, 20, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(primaryAt(0.07));
        painter.drawEllipse(circle);
        // Insets of 5.5 leave a 9 × 9 symbol in the middle of the circle.
        MoreUI::SymbolIcons::paint(painter, circle.adjusted(5.5, 5.5, -5.5, -5.5), QStringLiteral("xmark"),
            MoreUI::SystemColors::secondaryLabel(promoDark()));
    }
};

// Draws the tile in whatever pose the referenced object holds at paint time. That object must stay
// alive for as long as this widget may paint.
class WigglingIcon final : public QWidget
{
public:
    explicit WigglingIcon(const WigglePose &pose)
        : m_pose(pose)
    {
        // Leaves a margin round the 56-wide tile, which grows to about 59.9 at full scale and also
        // tilts.
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the origin to the centre first, so that the tile turns and grows about its middle;
        // its coordinates run from −28 to 28 for the same reason.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_pose.angle);
        painter.scale(m_pose.scale, m_pose.scale);
        const QRectF tile(-28, -28, 56, 56);
        QPainterPath path;
        path.addRoundedRect(tile, 13, 13);
        painter.fillPath(path, QColor(88, 86, 214));
        MoreUI::SymbolIcons::paint(
            painter, tile.adjusted(12, 12, -12, -12), QStringLiteral("keyboard"), Qt::white);
    }

private:
    const WigglePose &m_pose;
};

} // namespace

WigglePose WigglePose::at(double t)
{
    WigglePose pose;
    // The default pose is the rest pose, so the animation's last value, equal to the duration,
    // leaves the icon upright at normal size.
    if (t <= 0.45 || t >= duration)
        return pose;
    // The swing ends at −2 degrees at 1.03 s; the rest eases to 0 over 0.25 s, which ends exactly
    // at 1.28 s.
    pose.angle = t <= 1.03 ? swing(t) : -2 * (1 - springShare(t - 1.03, 0.25));
    // Grows to 1.07 by 0.63 s, then shrinks back to 1 by 1.08 s, while the swing is still going
    // on.
    if (t < 0.63)
        pose.scale = 1 + 0.07 * springShare(t - 0.45, 0.18);
    else if (t < 1.08)
        pose.scale = 1 + 0.07 * (1 - springShare(t - 0.63, 0.45));
    return pose;
}

QUrl PromoCard::page()
{
    return QUrl(QStringLiteral(TAVELUNE_PROMO_PAGE));
}

PromoCard::PromoCard(std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_close(new CloseButton)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto *title = new QLabel(promoText("whatsnew_pelmo_heading"));
    QFont bold = title->font();
    bold.setPointSizeF(17);
    bold.setBold(true);
    title->setFont(bold);
    heading->addWidget(title, 1);
    m_close->setObjectName(QStringLiteral("whatsnew.pelmo.close"));
    m_close->setAccessibleName(promoText("whatsnew_pelmo_close_a11y"));
    m_close->setToolTip(promoText("whatsnew_pelmo_close_tooltip"));
    // The card does not hide itself. The callback must not be empty, since calling an empty
    // std::function throws.
    connect(m_close, &QAbstractButton::clicked, this, [onClose] { onClose(); });
    heading->addWidget(m_close);
    layout->addLayout(heading);

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("PromoCardBox"));
    card->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the background off the labels inside. HexArgb carries the 5 %
    // alpha, which the default name format would leave out.
    card->setStyleSheet(QStringLiteral("#PromoCardBox { background: %1; border-radius: 10px; }")
                            .arg(primaryAt(0.05).name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 18);
    row->setSpacing(12);
    m_icon = new WigglingIcon(m_pose);
    MoreUI::hideFromAccessibility(*m_icon); // the name beside it says whose icon it is
    row->addWidget(m_icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *name = new QLabel(QStringLiteral("Pelmo Type"));
    QFont headline = name->font();
    headline.setPointSizeF(13);
    headline.setWeight(QFont::DemiBold);
    name->setFont(headline);
    texts->addWidget(name);
    auto *pitch = new QLabel(promoText("whatsnew_pelmo_pitch"));
    pitch->setWordWrap(true);
    texts->addWidget(pitch);
    texts->addWidget(new QLabel(promoText("whatsnew_pelmo_freetotry")));
    row->addLayout(texts, 1);
    if (!page().isEmpty()) {
        row->addSpacing(12);
        auto *view = new QPushButton(promoText("whatsnew_pelmo_view"));
        view->setObjectName(QStringLiteral("whatsnew.pelmo.view"));
        view->setAccessibleName(promoText("whatsnew_pelmo_view_a11y"));
        view->setToolTip(promoText("whatsnew_pelmo_view_tooltip"));
        view->setCursor(Qt::PointingHandCursor);
        connect(view, &QPushButton::clicked, this, [] { AppLinks::open(page()); });
        row->addWidget(view, 0, Qt::AlignVCenter);
    }
    layout->addWidget(card);

    m_wiggle.setStartValue(0.0);
    m_wiggle.setEndValue(WigglePose::duration);
    // The value runs linearly from 0 to 1.28 over 1280 ms, so it equals the elapsed seconds that
    // WigglePose::at() expects; another easing curve would distort the timing.
    m_wiggle.setDuration(int(WigglePose::duration * 1000));
    connect(&m_wiggle, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_pose = WigglePose::at(value.toDouble());
        m_icon->update();
    });
}

void PromoCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (MoreUI::AccessibilityFlags::shared().reduceMotion())
        return;
    ++m_wiggleRuns;
    // Starting an animation that is already running does nothing, so it is stopped first to begin
    // again from 0.
    m_wiggle.stop();
    m_wiggle.start();
}

} // namespace Tavelune
