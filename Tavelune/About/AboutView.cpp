/*
 * Builds the About panel once, in the constructor: helpers make the labels and buttons, which go
 * into an icon column and a text column joined in one fixed-size row. The helpers return widgets
 * already owned by the panel, while the inner layouts gain an owner when they are added to an
 * outer one. No text is updated afterwards. Clicks go out to AppLinks or MainMenuActions, and the
 * version text is read from the bundle during construction.
 */
#include "Tavelune/About/AboutView.h"

#include "Tavelune/About/AppLinks.h"
#include "Tavelune/About/TextButton.h"
#include "Tavelune/MainWindow/AppIconPresenter.h"
#include "Tavelune/MainWindow/MainMenuActions.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/NameToolTip.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

using MoreUI::localized;

// `caption`: in the smaller caption size.
QLabel *text(const QString &content, QWidget *parent, bool secondary = false, bool caption = false)
{
    auto *label = new QLabel(content, parent);
    // Keeps characters such as < and & in a translation or version from being read as markup.
    label->setTextFormat(Qt::PlainText);
    if (caption) {
        QFont font = label->font();
        // Scales the inherited size instead of setting a fixed one: 10 points become 8.5.
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
    }
    // A palette role rather than a colour, so the dimmed text follows a later palette change.
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel *bold(const QString &content, QWidget *parent)
{
    QLabel *label = text(content, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QToolButton *symbolButton(const char *symbol, const QString &tip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    // The symbol gets the parent's text colour as it is at this moment.
    button->setIcon(MoreUI::SymbolIcons::icon(
        QString::fromLatin1(symbol), parent->palette().color(QPalette::WindowText)));
    button->setIconSize(QSize(12, 12));
    // Equal texts go through the helper so that a screen reader does not hear the name again as
    // the description. Differing ones are set separately, as for the mail button, whose tip holds
    // the address while its name does not.
    if (tip == name) {
        MoreUI::setNameWithToolTip(*button, name);
    } else {
        button->setToolTip(tip);
        button->setAccessibleName(name);
    }
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The stretch takes the spare width and keeps both widgets together at the left. The result has no
// parent until the caller adds it to another layout.
QHBoxLayout *row(QWidget *first, QWidget *second)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(4);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch(1);
    return layout;
}

} // namespace

// Version 1.5.1 with build 42 gives "1.5.1 (42)". It is static, so the text can be had without
// building a view.
QString AboutView::versionText(const Vodoziriru::Bundle &bundle)
{
    return bundle.appVersionLong() + QStringLiteral(" (") + bundle.appBuild() + u')';
}

AboutView::AboutView(const Vodoziriru::Bundle &bundle, QWidget *parent)
    : QWidget(parent)
{
    auto *icon = new QLabel(this);
    // The pixmap is requested for the screen's pixel ratio to stay sharp; the label itself keeps
    // 128 logical units.
    icon->setPixmap(AppIconPresenter::runningApplicationIcon().pixmap(QSize(128, 128), devicePixelRatioF()));
    icon->setFixedSize(128, 128);
    MoreUI::hideFromAccessibility(*icon); // the name below says what it shows
    auto *shadow = new QGraphicsDropShadowEffect(icon);
    shadow->setColor(QColor(0, 0, 0, 84));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    // The label takes ownership of the effect.
    icon->setGraphicsEffect(shadow);

    const QString websiteTip = localized(QStringLiteral("about_open_website"));
    m_website = symbolButton("link", websiteTip, websiteTip, this);
    connect(m_website, &QAbstractButton::clicked, this, [] { AppLinks::openProductWebsite(); });
    m_mail = symbolButton("envelope",
        localized(QStringLiteral("about_email_tooltip.%@"), AppLinks::supportAddress()),
        localized(QStringLiteral("about_email_support")), this);
    // The window is looked up at the click, because the view may be put into one after it is
    // built.
    connect(m_mail, &QAbstractButton::clicked, this,
        [this] { MainMenuActions::shared().contactSupport(window()); });

    auto *madeIn = new QHBoxLayout;
    madeIn->setSpacing(8);
    madeIn->addWidget(text(localized(QStringLiteral("about_made_in_ukr")), this, true, true));
    madeIn->addWidget(m_website);
    madeIn->addWidget(m_mail);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(icon, 0, Qt::AlignHCenter);
    left->addLayout(madeIn);
    // Spare height goes to the bottom, here and in the right column, so both start at the top.
    left->addStretch(1);

    QLabel *name = text(QStringLiteral("Tavelune"), this);
    QFont nameFont = MoreUI::Fonts::text(28, QFont::DemiBold);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    name->setFont(nameFont);
    m_version = text(versionText(bundle), this);
    auto *versionBlock = new QVBoxLayout;
    versionBlock->setSpacing(2);
    versionBlock->addLayout(row(bold(localized(QStringLiteral("about_version")), this), m_version));
    versionBlock->addLayout(row(bold(localized(QStringLiteral("about_source_label")), this),
        text(QString::fromLatin1(distributionChannel), this, true)));

    auto *authors = new QVBoxLayout;
    authors->setSpacing(3);
    authors->setContentsMargins(0, 8, 0, 10);
    authors->addWidget(text(localized(QStringLiteral("about_author")), this));
    authors->addWidget(text(localized(QStringLiteral("about_helpers")), this, true, true));

    auto *links = new QVBoxLayout;
    links->setSpacing(2);
    for (const auto &[key, url] : { std::pair { "privacy_policy", AppLinks::privacyPolicy() },
             std::pair { "terms_of_use", AppLinks::termsOfUse() } }) {
        auto *link = new TextButton(localized(QString::fromLatin1(key)), this);
        link->setToolTip(url.toString());
        // The handler copies the address, since the list behind the loop is gone once the loop
        // ends.
        connect(link, &QAbstractButton::clicked, this, [url] { AppLinks::open(url); });
        // Without the alignment the link would fill the column, and the empty space beside its
        // text would be clickable.
        links->addWidget(link, 0, Qt::AlignLeft);
    }

    auto *right = new QVBoxLayout;
    right->setSpacing(13);
    right->addWidget(name);
    right->addLayout(versionBlock);
    right->addLayout(authors);
    right->addLayout(links);
    right->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 25);
    layout->setSpacing(20);
    layout->addLayout(left);
    layout->addLayout(right);
    // Ties the view to its size hint: longer translations widen it, and it cannot be resized by
    // hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace Tavelune
