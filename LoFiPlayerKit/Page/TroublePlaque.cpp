/*
 * Covers the video with a card of icon, text and buttons while playback is blocked. Signals from
 * the network monitor and the player lead to refresh, which lets choose pick one trouble, stores
 * it in m_kind and sets text, icon and visibility. layoutCard then places the label and buttons,
 * while paintEvent draws the background and icon. Both start from cardRect and ask buttons(),
 * which reads m_kind, so m_kind has to be current before either runs. The controller is held by
 * reference and has to outlive the widget.
 */
#include "LoFiPlayerKit/Page/TroublePlaque.h"

#include "LoFiPlayerKit/FormStyle.h"
#include "LoFiPlayerKit/LoFiLog.h"
#include "LoFiPlayerKit/NetworkMonitor.h"
#include "LoFiPlayerKit/Page/PlaqueButton.h"
#include "LoFiPlayerKit/Player/LoFiPlayerController.h"
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace LoFiPlayerKit {

namespace {

constexpr qreal kCardIcon = 24;
constexpr int kCardSpacing = 8;
constexpr int kCardLift = 6;
constexpr int kCardPadTop = 12;
constexpr int kCardPadSide = 17;
constexpr int kCardPadBottom = 0;

QColor cardSecondary()
{
    return QColor::fromRgbF(1, 1, 1, 0.55);
}

} // namespace

TroublePlaque::TroublePlaque(LoFiPlayerController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("lofi.troublePlaque"));
    connect(&controller.network(), &NetworkMonitor::objectWillChange, this, &TroublePlaque::refresh);
    connect(&controller.player(), &YouTubePlayerController::lastErrorChanged, this, &TroublePlaque::refresh);
    connect(&controller.player(), &YouTubePlayerController::cannotRunAsRootChanged, this,
        &TroublePlaque::refresh);
    refresh();
}

// Called from refresh when the first trouble turns up. The label needs no show call of its own:
// the setVisible in refresh brings it up with its parent, while the buttons are switched there one
// by one.
void TroublePlaque::makeCard()
{
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(FormStyle::font(12));
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::WindowText, cardSecondary());
    m_text->setPalette(textPalette);
    m_retry = new PlaqueButton(
        MoreUI::localized(QStringLiteral("lofi_trouble_retry")), QStringLiteral("arrow.clockwise"),
        [this] {
            if (m_controller.network().isActivated())
                m_controller.network().retry();
        },
        this);
    m_skip = new PlaqueButton(
        MoreUI::localized(QStringLiteral("lofi_trouble_skip")), QStringLiteral("forward.fill"),
        [this] { m_controller.skipFailedTrack(true); }, this);
    m_open = new PlaqueButton(
        MoreUI::localized(QStringLiteral("lofi_trouble_open_in_browser")), QStringLiteral("safari"),
        [this] { m_controller.openCurrentInBrowser(); }, this);
}

TroublePlaque::Kind TroublePlaque::choose(
    bool isConnected, const std::optional<int> &lastError, bool cannotRunAsRoot)
{
    // The first match wins, so the order is the priority: offline together with a player error
    // gives connection, not video.
    if (cannotRunAsRoot)
        return Kind::rootUser;
    if (!isConnected)
        return Kind::connection;
    if (lastError)
        return Kind::video;
    return Kind::none;
}

QString TroublePlaque::text() const
{
    return m_text ? m_text->text() : QString();
}

QList<PlaqueButton *> TroublePlaque::buttons() const
{
    switch (m_kind) {
    case Kind::connection:
        return { m_retry };
    case Kind::video:
        return { m_skip, m_open };
    case Kind::rootUser:
    case Kind::none:
        break;
    }
    return {};
}

void TroublePlaque::refresh()
{
    const NetworkMonitor &network = m_controller.network();
    const Kind kind = choose(
        network.isConnected(), m_controller.player().lastError(), m_controller.player().cannotRunAsRoot());
    // Outside the connection card the flag stays false, so a change of it in the monitor cannot
    // make the root or video card update.
    const bool unreachable = kind == Kind::connection && network.youtubeUnreachable();
    // The monitor tells of every change of its counters too; the card shows only these two.
    if (m_text && kind == m_kind && unreachable == m_unreachable)
        return;
    m_kind = kind;
    m_unreachable = unreachable;
    if (m_kind == Kind::none && !m_text) {
        hide();
        return;
    }
    if (!m_text)
        makeCard();
    // Once a card has been made, none also lands in the last branch and gets the video text. It
    // stays unseen, as setVisible below hides the card and the log prints none instead.
    if (m_kind == Kind::rootUser) {
        m_icon = QStringLiteral("exclamationmark.triangle");
        m_text->setText(MoreUI::localized(QStringLiteral("lofi_trouble_root_user")));
    } else if (m_unreachable) {
        m_icon = QStringLiteral("exclamationmark.triangle");
        m_text->setText(MoreUI::localized(QStringLiteral("lofi_trouble_unreachable")));
    } else if (m_kind == Kind::connection) {
        m_icon = QStringLiteral("wifi.slash");
        m_text->setText(MoreUI::localized(QStringLiteral("lofi_trouble_offline")));
    } else {
        m_icon = QStringLiteral("play.slash");
        m_text->setText(MoreUI::localized(QStringLiteral("lofi_trouble_video_unavailable")));
    }
    qCInfo(uiLog).noquote() << "trouble card:"
                            << (m_kind == Kind::none
                                       ? QStringLiteral("none")
                                       : m_text->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    m_retry->setVisible(m_kind == Kind::connection);
    m_skip->setVisible(m_kind == Kind::video);
    m_open->setVisible(m_kind == Kind::video);
    setVisible(m_kind != Kind::none);
    layoutCard();
    update();
}

QRect TroublePlaque::cardRect() const
{
    const QRectF inside = QRectF(rect()).adjusted(kCardPadSide, kCardPadTop, -kCardPadSide, -kCardPadBottom);
    if (inside.width() <= 0 || inside.height() <= 0)
        return {};
    // Fits the largest 16:9 frame into the padded area and centres it. A 354 by 192 widget leaves
    // 320 by 180, which the frame fills from (17, 12). At 354 by 300 the frame is still 320 by
    // 180, and its top moves to 12 + (288 - 180) / 2 = 66.
    QRectF frame(QPointF(), QSizeF(16, 9).scaled(inside.size(), Qt::KeepAspectRatio));
    frame.moveCenter(inside.center());
    return frame.toRect();
}

void TroublePlaque::resizeEvent(QResizeEvent *)
{
    layoutCard();
}

void TroublePlaque::layoutCard()
{
    if (!m_text)
        return;
    // Qt takes an empty region as no mask, so without a card a single pixel is used to keep the
    // whole widget from catching clicks.
    const QRect card = cardRect();
    // Only the card takes the pointer; the padding around it lets clicks through.
    setMask(card.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(card));
    const QSize textSize = m_text->sizeHint();
    const QList<PlaqueButton *> row = buttons();
    int rowWidth = 0;
    int rowHeight = 0;
    for (PlaqueButton *button : row) {
        rowWidth += button->width() + (rowWidth ? kCardSpacing : 0);
        rowHeight = std::max(rowHeight, button->height());
    }
    const int total
        = int(kCardIcon) + kCardSpacing + textSize.height() + (row.isEmpty() ? 0 : kCardSpacing + rowHeight);
    // Centres icon, text and buttons as one stack, then lifts it by 6. With text 15 and buttons 22
    // high the total is 24 + 8 + 15 + 8 + 22 = 77; a card centre at 101 puts the icon at 101 - 38
    // - 6 = 57, the text at 89 and the row at 112.
    int y = card.center().y() - total / 2 - kCardLift;
    y += int(kCardIcon) + kCardSpacing;
    m_text->setGeometry(card.center().x() - textSize.width() / 2, y, textSize.width(), textSize.height());
    y += textSize.height() + kCardSpacing;
    int x = card.center().x() - rowWidth / 2;
    for (PlaqueButton *button : row) {
        button->move(x, y + (rowHeight - button->height()) / 2);
        x += button->width() + kCardSpacing;
    }
}

void TroublePlaque::paintEvent(QPaintEvent *)
{
    const QRectF card = cardRect();
    if (card.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel of inset puts the outline, 1 wide, on whole pixels and inside the mask.
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    p.fillPath(shape, QColor::fromRgbF(0.12, 0.12, 0.12));
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.3), 1));
    p.drawPath(shape);
    // Repeats the stack height from layoutCard to find the icon's place, so a change of spacing
    // there has to be made here too.
    const int total = int(kCardIcon) + kCardSpacing + m_text->height()
        + (buttons().isEmpty() ? 0 : kCardSpacing + buttons().first()->height());
    const QRectF icon(
        card.center().x() - kCardIcon / 2, card.center().y() - total / 2 - kCardLift, kCardIcon, kCardIcon);
    MoreUI::SymbolIcons::paint(p, icon, m_icon, cardSecondary());
}

} // namespace LoFiPlayerKit
