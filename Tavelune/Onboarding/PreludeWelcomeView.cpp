#include "Tavelune/Onboarding/PreludeWelcomeView.h"

#include "Tavelune/MainWindow/AppIconPresenter.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Onboarding/FadedColor.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

constexpr int iconSide = 230;

// The application icon, 230 points high where the page has the room, and
// smaller where a longer text leaves less: the page keeps its gaps, and the
// icon never runs into the text under it.
class WelcomeIcon final : public QWidget
{
public:
    explicit WelcomeIcon(QWidget *parent)
        : QWidget(parent)
        , m_icon(AppIconPresenter::runningApplicationIcon())
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setMinimumSize(iconSide / 2, iconSide / 2);
        setMaximumSize(iconSide, iconSide);
    }

    QSize sizeHint() const override { return { iconSide, iconSide }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const int side = std::min(width(), height());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_icon.paint(&painter, QRect((width() - side) / 2, 0, side, side));
    }

private:
    QIcon m_icon;
};

} // namespace

PreludeWelcomeView::PreludeWelcomeView(QWidget *parent)
    : PreludeScreenChrome({ MoreUI::localized(QStringLiteral("prelude_welcome_main_title")),
                              MoreUI::localized(QStringLiteral("prelude_welcome_main_title_colored")),
                              MoreUI::localized(QStringLiteral("prelude_welcome_caption")), 17, 44, 0 },
        parent)
{
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    // The icon sits in a 280-point frame pulled up by 24 points: 1 point above it, 25 below.
    layout->setContentsMargins(0, 1, 0, 0);
    layout->setSpacing(4);

    // Decoration: the title says what the page is.
    auto *icon = new WelcomeIcon(body);
    MoreUI::hideFromAccessibility(*icon);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(25);

    auto *explanation = new QLabel(MoreUI::localized(QStringLiteral("prelude_welcome_main_subtitle")), body);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignCenter);
    explanation->setFont(MoreUI::Fonts::text(14));
    setWrappedWidth(*explanation, 500);
    QPalette colours = explanation->palette();
    colours.setColor(QPalette::WindowText, fadedColor(ThemeManager::shared().palette().textPrimary, 0.65));
    explanation->setPalette(colours);
    layout->addWidget(explanation, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    setContent(body);
}

} // namespace Tavelune
