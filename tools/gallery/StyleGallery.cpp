#include "tools/gallery/StyleGallery.h"

#include "MoreUI/Backgrounds/VisualEffectView.h"
#include "MoreUI/Controls/Space.h"
#include "MoreUI/Helpers/CornerCloseButton.h"
#include "MoreUI/Helpers/VisionOSStyleView.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Styles/BtnKavStyle.h"
#include "MoreUI/Styles/ButtStyle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

QPalette schemePalette(ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    QPalette palette(dark ? QColor(30, 30, 32) : QColor(246, 246, 246));
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 32) : QColor(246, 246, 246));
    palette.setColor(QPalette::WindowText, dark ? QColor(235, 235, 240) : QColor(20, 20, 22));
    palette.setColor(QPalette::ButtonText, dark ? QColor(235, 235, 240) : QColor(20, 20, 22));
    palette.setColor(QPalette::Button, dark ? QColor(30, 30, 32) : QColor(246, 246, 246));
    return palette;
}

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(Fonts::text(11, QFont::DemiBold));
    return label;
}

StyledButton *textButton(std::shared_ptr<ButtonStyle> style, const QString &text)
{
    auto *button = new StyledButton(text, std::move(style));
    button->setFont(Fonts::text(12));
    button->setLabelMargins(QMargins(12, 6, 12, 6));
    return button;
}

std::shared_ptr<ButtonStyle> themedRect()
{
    return std::make_shared<ButtStyle>(ButtStyle::Shapes::rectRadius(6, 8, 10),
        ButtStyle::Modifiers::theme(Theme::normal(Blender::lvl_2), Theme::normal(Blender::lvl_4),
            Theme::normal(Blender::lvl_6), Theme::normal(Blender::lvl_1)));
}

std::shared_ptr<ButtonStyle> strokedRect()
{
    return std::make_shared<ButtStyle>(ButtStyle::Shapes::strokeRect(6),
        ButtStyle::Modifiers {
            ButtStyle::Modifier::withOpacity(0.5), {}, ButtStyle::Modifier::withOpacity(0.8), {} });
}

// Eleven swatches of the scheme's blended greys over the window colour.
class BlenderSwatches final : public QWidget
{
public:
    QSize sizeHint() const override { return { 11 * 22, 22 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        for (int level = 0; level <= 10; ++level) {
            QPainterPath swatch;
            swatch.addRoundedRect(QRectF(level * 22 + 1, 1, 20, 20), 4, 4);
            themeFill(painter, swatch, colorScheme(this), { ShapeTheme::Normal { Blender(level) } });
        }
    }
};

QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addWidget(new Space(SpaceDirection::h));
    return line;
}

QWidget *materialRow()
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int m = 0; m <= int(GausianMaterial::m7); ++m) {
        auto *swatch = new VisualEffectView(BlendingMode::behindWindow, GausianMaterial(m));
        swatch->setFixedSize(34, 34);
        layout->addWidget(swatch);
    }
    auto *real = new WindowRealBackgroundView;
    real->setFixedSize(34, 34);
    layout->addWidget(real);
    layout->addWidget(new Space(SpaceDirection::h));
    return line;
}

QWidget *glassCard()
{
    auto *content = new QLabel(localized(QStringLiteral("moreui_gallery_glass")));
    content->setAlignment(Qt::AlignCenter);
    content->setFont(Fonts::text(12));
    content->setMinimumSize(220, 70);
    VisionOSStyleView *card = applyVisionStyle(content);
    card->setFixedSize(card->sizeHint());
    return card;
}

QWidget *schemeColumn(ColorScheme scheme)
{
    auto *column = new QWidget;
    column->setPalette(schemePalette(scheme));
    column->setAutoFillBackground(true);
    setColorScheme(column, scheme);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    auto *title = heading(scheme == ColorScheme::dark ? localized(QStringLiteral("moreui_gallery_dark"))
                                                      : localized(QStringLiteral("moreui_gallery_light")));
    title->setFont(Fonts::text(14, QFont::Bold));
    layout->addWidget(title);
    layout->addWidget(heading(localized(QStringLiteral("moreui_gallery_press_styles"))));
    const QString label = localized(QStringLiteral("moreui_gallery_button"));
    layout->addWidget(row({ textButton(BtnKavStyle::standard(), label),
        textButton(BtnKavStyle::highlight(), label), textButton(BtnKavStyle::scale(), label) }));
    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("moreui_gallery_composable"))));
    StyledButton *disabled = textButton(themedRect(), localized(QStringLiteral("moreui_gallery_disabled")));
    disabled->setEnabled(false);
    auto *closable = new QWidget;
    closable->setFixedSize(44, 32);
    addCloseBtn(closable, 20, 6, false, [] {});
    auto *closableHovered = new QWidget;
    closableHovered->setFixedSize(44, 32);
    addCloseBtn(closableHovered, 20, 6, false, [] {})->setObjectName(QStringLiteral("hoveredClose"));
    layout->addWidget(row({ textButton(themedRect(), label), textButton(themedRect(), label),
        textButton(strokedRect(), label), disabled, closable, closableHovered }));
    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("moreui_gallery_blender"))));
    layout->addWidget(row({ new BlenderSwatches }));
    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("moreui_gallery_materials"))));
    layout->addWidget(materialRow());
    layout->addWidget(glassCard(), 0, Qt::AlignLeft);
    layout->addWidget(new Space(SpaceDirection::v));
    return column;
}

} // namespace

StyleGallery::StyleGallery(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(localized(QStringLiteral("moreui_gallery_title")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(schemeColumn(ColorScheme::light));
    layout->addWidget(schemeColumn(ColorScheme::dark));
}

void StyleGallery::showStates()
{
    // In each row the second button of a kind shows the hovered look, and the
    // second composable one is held down.
    for (QWidget *column : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QList<StyledButton *> buttons = column->findChildren<StyledButton *>();
        for (StyledButton *button : buttons) {
            const int index = int(buttons.indexOf(button));
            const bool hovered
                = index == 1 || index == 4 || button->objectName() == QLatin1String("hoveredClose");
            if (hovered) {
                QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
                QApplication::sendEvent(button, &enter);
            }
            if (index == 4)
                button->setDown(true);
        }
    }
}

} // namespace MoreUI
