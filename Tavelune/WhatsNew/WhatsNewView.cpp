/*
 * Builds the content of the What's New window in one go: header, scrolling release list and
 * footer, with hairlines between them. Releases appear in the order they are passed in, and
 * nothing is refreshed later, so other releases need a new view. The view never closes its window
 * itself: the close button calls the owner's `onDismiss`, while the feature button goes to
 * SupportMail.
 */
#include "Tavelune/WhatsNew/WhatsNewView.h"

#include "Tavelune/WhatsNew/ReleaseViews.h"
#include "Tavelune/WhatsNew/SupportMail.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Localization/Localized.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tavelune {
namespace {

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    // A plain frame is drawn in WindowText, the colour made fainter below; raised and sunken
    // frames use other palette shades.
    line->setFrameShadow(QFrame::Plain);
    MoreUI::hideFromAccessibility(*line);
    QPalette palette = line->palette();
    QColor hairline = palette.color(QPalette::WindowText);
    hairline.setAlphaF(0.15f);
    palette.setColor(QPalette::WindowText, hairline);
    line->setPalette(palette);
    return line;
}

QString viewText(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

} // namespace

WhatsNewView::WhatsNewView(
    QList<Release> releases, QString currentVersion, std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent)
{
    // Widgets below are made without a parent; once their layouts are added here they become
    // children of this view, which deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(16);
    auto *icon = new QLabel;
    icon->setPixmap(QIcon(QStringLiteral(":/assets/appicon26.svg")).pixmap(64, 64));
    icon->setFixedSize(64, 64);
    MoreUI::hideFromAccessibility(*icon); // the title beside it says what it stands for
    header->addWidget(icon);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    auto *title = new QLabel(viewText("whatsnew_title"));
    QFont large = title->font();
    large.setPointSizeF(20);
    large.setBold(true);
    title->setFont(large);
    title->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(
        new QLabel(MoreUI::localized(QStringLiteral("whatsnew_current_version.%@"), currentVersion)));
    header->addLayout(titles, 1);
    layout->addLayout(header);
    layout->addWidget(divider());

    auto *list = new QWidget;
    auto *entries = new QVBoxLayout(list);
    // The side margins line the releases up with the header and inset the dividers between them,
    // while the two around the list run from edge to edge.
    entries->setContentsMargins(20, 0, 20, 24);
    entries->setSpacing(0);
    for (qsizetype i = 0; i < releases.size(); ++i) {
        if (i == 0)
            entries->addSpacing(15);
        entries->addWidget(new ReleaseView(releases[i]));
        // Only between two releases: three releases give two dividers, a single one gives none.
        // The count leaves out the dividers around the list.
        if (i + 1 < releases.size()) {
            entries->addSpacing(24);
            entries->addWidget(divider());
            entries->addSpacing(24);
            ++m_releaseDividers;
        }
    }
    // Takes up the spare height, so a short list stays at the top.
    entries->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("WhatsNewReleaseList"));
    scroll->setAccessibleName(viewText("whatsnew_a11y_release_list"));
    scroll->setWidget(list);
    // Lets the list follow the width of the viewport, which matters as there is no horizontal
    // scroll bar to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroll, 1);
    layout->addWidget(divider());

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 16, 20, 16);
    m_feature = new QPushButton(viewText("whatsnew_feature_request"));
    m_feature->setObjectName(QStringLiteral("whatsnew.feature.request"));
    m_feature->setToolTip(viewText("whatsnew_feature_request_tooltip"));
    m_feature->setAccessibleDescription(viewText("whatsnew_feature_request_tooltip"));
    // In a QDialog a focused auto-default button takes Return; without that, Return is left to the
    // close button.
    m_feature->setAutoDefault(false);
    connect(m_feature, &QPushButton::clicked, this, [] { SupportMail::shared().requestFeature(); });
    m_close = new QPushButton(viewText("whatsnew_close"));
    m_close->setObjectName(QStringLiteral("whatsnew.close"));
    m_close->setDefault(true);
    // `onDismiss` must hold a function: calling an empty std::function throws.
    connect(m_close, &QPushButton::clicked, this, [onDismiss] { onDismiss(); });
    footer->addWidget(m_feature);
    footer->addStretch();
    footer->addWidget(m_close);
    layout->addLayout(footer);
}

} // namespace Tavelune
