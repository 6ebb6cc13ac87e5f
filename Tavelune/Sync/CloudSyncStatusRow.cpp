/*
 * Shows a CloudSyncStatus as an icon, a text and a button. The signal stateChanged leads to
 * refresh(), which chooses the text, shows or hides the parts, drives the spinner and starts or
 * stops the ticker; between changes, tick() alone rewords the idle text. The row and its icon hold
 * the status by reference, so it has to outlive them. A click only calls the syncNow callback, and
 * the row itself changes when the status does.
 */
#include "Tavelune/Sync/CloudSyncStatusRow.h"

#include "Tavelune/About/TextButton.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Settings/SettingsFonts.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace Tavelune {

namespace {

using Kind = CloudSyncStatus::State::Kind;

// The 14-point icon of the row, painted from the state.
class StatusIcon final : public QWidget
{
public:
    StatusIcon(const CloudSyncStatus &status, QWidget *parent)
        : QWidget(parent)
        , m_status(status)
    {
        setFixedSize(14, 14);
        m_spin.setStartValue(0.0);
        m_spin.setEndValue(360.0);
        m_spin.setDuration(1000);
        // Loops without end; follow() is what stops it.
        m_spin.setLoopCount(-1);
        connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void follow()
    {
        const Kind kind = m_status.state().kind;
        const bool spinning = kind == Kind::starting || kind == Kind::syncing;
        // Going from starting to syncing leaves the running animation alone, so the arc turns on
        // without a jump.
        if (spinning && m_spin.state() != QAbstractAnimation::Running)
            m_spin.start();
        else if (!spinning)
            m_spin.stop();
        setVisible(kind != Kind::off);
        // A change from idle to error, say, alters neither size nor visibility, so the repaint has
        // to be asked for.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const FocusPalette &palette = ThemeManager::shared().palette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        switch (m_status.state().kind) {
        case Kind::idle:
            MoreUI::SymbolIcons::paint(p, box, QStringLiteral("circle.fill"), palette.success);
            // An inset of 3 on each side puts an 8 by 8 mark inside the 14 by 14 disc.
            MoreUI::SymbolIcons::paint(
                p, box.adjusted(3, 3, -3, -3), QStringLiteral("checkmark"), palette.onAccent);
            break;
        case Kind::error:
        case Kind::unavailable:
            MoreUI::SymbolIcons::paint(p, box, QStringLiteral("exclamationmark.triangle"), palette.overtime);
            break;
        case Kind::starting:
        case Kind::syncing: {
            // A small indeterminate spinner: a turning arc.
            p.translate(box.center());
            // The origin now lies at the centre of the box, so the arc turns about its own middle
            // and not about the widget's corner.
            p.rotate(m_spin.currentValue().toDouble());
            // The local `palette` hides QWidget::palette(), hence the explicit this.
            QColor arc = this->palette().color(QPalette::WindowText);
            arc.setAlphaF(0.6);
            p.setPen(QPen(arc, 1.5, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree: 270 * 16 is three quarters of a
            // circle, and the gap makes the turning visible.
            p.drawArc(QRectF(-4.5, -4.5, 9, 9), 0, 270 * 16);
            break;
        }
        case Kind::off:
            break;
        }
    }

private:
    const CloudSyncStatus &m_status;
    QVariantAnimation m_spin;
};

} // namespace

// An empty clock is replaced by the current UTC time, and with an empty syncNow a click does
// nothing. The constructor ends with refresh(), since stateChanged reports only later changes.
CloudSyncStatusRow::CloudSyncStatusRow(
    CloudSyncStatus &status, std::function<void()> syncNow, Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_icon(new StatusIcon(status, this))
    , m_label(new QLabel(this))
    , m_button(new TextButton(MoreUI::localized(QStringLiteral("prefs_icloud_sync_now")), this))
    , m_ticker(new QTimer(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    const QFont small = SettingsFonts::subheadline();
    m_label->setFont(small);
    applySecondaryColour();
    layout->addWidget(m_label, 1);
    layout->addSpacing(16);
    m_button->setFont(small);
    m_button->setAccessibleName(m_button->text());
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(m_button, &QAbstractButton::clicked, this, [syncNow = std::move(syncNow)] {
        if (syncNow)
            syncNow();
    });
    m_ticker->setInterval(60 * 1000);
    connect(m_ticker, &QTimer::timeout, this, &CloudSyncStatusRow::tick);
    connect(&status, &CloudSyncStatus::stateChanged, this, &CloudSyncStatusRow::refresh);
    refresh();
}

// The label gets a copy of the colour, which would not follow a theme change by itself, so
// changeEvent() calls this again.
void CloudSyncStatusRow::applySecondaryColour()
{
    // The secondary style: the text colour of the window, faded.
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.6);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, secondary);
    m_label->setPalette(labelPalette);
}

void CloudSyncStatusRow::changeEvent(QEvent *event)
{
    // applySecondaryColour() changes the label's palette and not the row's, so it does not lead
    // back here.
    if (event->type() == QEvent::PaletteChange)
        applySecondaryColour();
    QWidget::changeEvent(event);
}

MoreUI::Locale CloudSyncStatusRow::statusLocale()
{
    if (const std::optional<QString> forced = MoreUI::forceCurrentLocale())
        return MoreUI::Locale(*forced);
    return MoreUI::Locale::current();
}

QString CloudSyncStatusRow::text() const
{
    return m_label->text();
}

bool CloudSyncStatusRow::isSyncNowShown() const
{
    // isHidden() reflects the choice made in refresh(); isVisible() would also be false while the
    // window itself is not shown.
    return !m_button->isHidden();
}

void CloudSyncStatusRow::tick()
{
    const CloudSyncStatus::State &state = m_status.state();
    // The other kinds have texts that do not depend on the time, so refresh() sets them once.
    if (state.kind == Kind::idle)
        m_label->setText(CloudSyncStatus::statusText(state.lastSync, m_clock(), statusLocale()));
}

void CloudSyncStatusRow::refresh()
{
    const CloudSyncStatus::State &state = m_status.state();
    QString text;
    switch (state.kind) {
    // The text stays empty here and tick() fills it in below, so the wording of the idle text
    // lives in one place.
    case Kind::idle:
        break;
    case Kind::error:
        switch (state.failure) {
        case CloudSyncStatus::Failure::pushFailed:
            text = MoreUI::localized(QStringLiteral("prefs_icloud_status_error_push"));
            break;
        case CloudSyncStatus::Failure::kvsQuota:
            text = MoreUI::localized(QStringLiteral("prefs_icloud_status_error_quota"));
            break;
        case CloudSyncStatus::Failure::shardUnreadable:
            text = MoreUI::localized(QStringLiteral("prefs_icloud_status_error_shard"));
            break;
        }
        break;
    case Kind::off:
        break;
    case Kind::unavailable:
        break; // the switch row above says it, naming the folder to make
    case Kind::starting:
        text = MoreUI::localized(QStringLiteral("prefs_icloud_status_starting"));
        break;
    case Kind::syncing:
        text = MoreUI::localized(QStringLiteral("prefs_icloud_status_syncing"));
        break;
    }
    m_label->setText(text);
    // An empty text hides the label for off and unavailable. Idle is named apart because its text
    // is still empty at this point.
    m_label->setVisible(!text.isEmpty() || state.kind == Kind::idle);
    // A failure can be retried from the row too.
    m_button->setVisible(state.kind == Kind::idle || state.kind == Kind::error);
    // The constructor makes m_icon a StatusIcon, which is what makes this cast valid. The header
    // knows it only as a QWidget, since the class is local to this source.
    static_cast<StatusIcon *>(m_icon)->follow();
    if (state.kind == Kind::idle) {
        tick();
        m_ticker->start(); // the period starts when the idle text is built
    } else {
        m_ticker->stop();
    }
}

} // namespace Tavelune
