#include "Tavelune/Sync/SyncSection.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sync/CloudSyncAvailability.h"
#include "Tavelune/Sync/CloudSyncPreference.h"
#include "Tavelune/Sync/CloudSyncStatus.h"
#include "Tavelune/Sync/CloudSyncStatusRow.h"
#include "Tavelune/Sync/SyncNow.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Styles/NoLblIosToggleStyleCustom.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

// A thin line between rows, inset on its leading edge.
class RowDivider final : public QWidget
{
public:
    explicit RowDivider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QColor line = ThemeManager::shared().palette().textSecondary;
        line.setAlphaF(0.25);
        p.fillRect(QRect(8, 0, width() - 8, 1), line);
    }
};

} // namespace

SyncSection::SyncSection(QWidget *parent)
    : SyncSection(CloudSyncPreference::shared(), CloudSyncAvailability::shared(), CloudSyncStatus::shared(),
        &Tavelune::syncNow, parent)
{ }

SyncSection::SyncSection(CloudSyncPreference &preference, CloudSyncAvailability &availability,
    CloudSyncStatus &status, std::function<void()> syncNow, QWidget *parent)
    : QWidget(parent)
    , m_preference(preference)
    , m_availability(availability)
    , m_subtitle(new QLabel(this))
    , m_switch(new MoreUI::StyledButton(MoreUI::NoLblIosToggleStyleCustom::nolblIosStyle(), this))
    , m_divider(new RowDivider(this))
    , m_statusHolder(new QWidget(this))
    , m_statusRow(new CloudSyncStatusRow(status, std::move(syncNow), {}, m_statusHolder))
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QString title = MoreUI::localized(QStringLiteral("prefs_icloud_sync_title"));

    auto *row = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(8, 10, 8, 10);
    rowLayout->setSpacing(7);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new QLabel(title, row);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    QFont small = m_subtitle->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_subtitle->setFont(small);
    QPalette subtitlePalette = m_subtitle->palette();
    subtitlePalette.setColor(QPalette::WindowText, palette.textSecondary);
    m_subtitle->setPalette(subtitlePalette);
    texts->addWidget(m_subtitle);
    rowLayout->addLayout(texts, 1);
    rowLayout->addSpacing(16);
    m_switch->setCheckable(true);
    m_switch->setAccessibleName(title);
    m_switch->setFocusPolicy(Qt::StrongFocus);
    rowLayout->addWidget(m_switch, 0, Qt::AlignVCenter);
    auto *help = new QToolButton(row);
    help->setText(QStringLiteral("?"));
    help->setAutoRaise(true);
    help->setAccessibleName(title);
    const QString tip = Qt::convertFromPlainText(MoreUI::localized(QStringLiteral("prefs_icloud_sync_help")));
    help->setToolTip(tip);
    connect(help, &QToolButton::clicked, help,
        [help, tip] { QToolTip::showText(help->mapToGlobal(QPoint(0, help->height())), tip, help); });
    rowLayout->addWidget(help, 0, Qt::AlignVCenter);

    auto *statusLayout = new QHBoxLayout(m_statusHolder);
    statusLayout->setContentsMargins(8, 10, 8, 10);
    statusLayout->addWidget(m_statusRow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(row);
    layout->addWidget(m_divider);
    layout->addWidget(m_statusHolder);

    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) { m_preference.setEnabled(on); });
    connect(&preference, &CloudSyncPreference::isEnabledChanged, this, &SyncSection::refresh);
    connect(&availability, &CloudSyncAvailability::changed, this, &SyncSection::refresh);
    refresh();
}

QString SyncSection::subtitle() const
{
    return m_subtitle->text();
}

bool SyncSection::isStatusShown() const
{
    return !m_statusHolder->isHidden();
}

void SyncSection::refresh()
{
    const bool signedIn = m_availability.isSignedIn();
    m_subtitle->setText(
        signedIn ? QString() : MoreUI::localized(QStringLiteral("prefs_icloud_sync_unavailable")));
    m_subtitle->setVisible(!signedIn);
    {
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(m_preference.isEnabled());
    }
    m_switch->setEnabled(signedIn);
    const bool on = m_preference.isEnabled();
    m_divider->setVisible(on);
    m_statusHolder->setVisible(on);
}

} // namespace Tavelune
