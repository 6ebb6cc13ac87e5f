/*
 * Shows button and toggle styles, blended greys, materials and animated backgrounds in a light and
 * a dark column. The constructor first sets the named colours and then has styleColumn stack the
 * rows in a fixed order. showStates later fakes the pointer for some of the buttons, finding them
 * by object name or by their position among the column's buttons. The order of the rows and those
 * names are thus a link between the functions that build and the one that shows: moving a button
 * in the first two rows changes which ones light up.
 */
#include "tools/gallery/StyleGallery.h"

#include "tools/gallery/GalleryParts.h"

#include "MoreUI/Backgrounds/AuroraClouds.h"
#include "MoreUI/Backgrounds/FluidGradient.h"
#include "MoreUI/Backgrounds/GlassPanel.h"
#include "MoreUI/Backgrounds/VisualEffectView.h"
#include "MoreUI/Controls/Space.h"
#include "MoreUI/Helpers/CornerCloseButton.h"
#include "MoreUI/Helpers/VisionOSStyleView.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/NamedColors.h"
#include "MoreUI/Styles/BtnKavStyle.h"
#include "MoreUI/Styles/ButtStyle.h"
#include "MoreUI/Styles/CheckboxToggleStyle.h"
#include "MoreUI/Styles/Fancy.h"
#include "MoreUI/Styles/Icon.h"
#include "MoreUI/Styles/InBetween.h"
#include "MoreUI/Styles/Label.h"
#include "MoreUI/Styles/PopOver.h"
#include "MoreUI/Styles/RectSolid.h"
#include "MoreUI/Styles/RectStroke.h"
#include "MoreUI/Styles/RectTheme.h"
#include "MoreUI/Styles/Tab.h"
#include "MoreUI/Styles/NoLblIosToggleStyleCustom.h"
#include "MoreUI/Styles/RadioBtnToggleStyle.h"
#include "MoreUI/Styles/ToggStyle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

// Wraps a style in a button with the gallery's font and margins. The style is shared, so a caller
// may give one object to several buttons, as toggleRow does, or a new one to each, as
// readyButtonRows does.
StyledButton *textButton(std::shared_ptr<ButtonStyle> style, const QString &text)
{
    auto *button = new StyledButton(text, std::move(style));
    button->setFont(Fonts::text(12));
    button->setLabelMargins(QMargins(12, 6, 12, 6));
    return button;
}

// Returns a new style object at each call. The four slots get the blend levels 2, 4, 6 and 1, all
// different, so a change from one to another can be seen.
std::shared_ptr<ButtonStyle> themedRect()
{
    return std::make_shared<ButtStyle>(ButtStyle::Shapes::rectRadius(6, 8, 10),
        ButtStyle::Modifiers::theme(Theme::normal(Blender::lvl_2), Theme::normal(Blender::lvl_4),
            Theme::normal(Blender::lvl_6), Theme::normal(Blender::lvl_1)));
}

std::shared_ptr<ButtonStyle> strokedRect()
{
    // The slots are filled by position: the first and third get an opacity, while the empty braces
    // leave the second and fourth at their defaults.
    return std::make_shared<ButtStyle>(ButtStyle::Shapes::strokeRect(6),
        ButtStyle::Modifiers {
            ButtStyle::Modifier::withOpacity(0.5), {}, ButtStyle::Modifier::withOpacity(0.8), {} });
}

// Eleven swatches of the scheme's blended greys over the window colour.
class BlenderSwatches final : public QWidget
{
public:
    // Eleven cells of 22 px, the same step that paintEvent uses, so the two have to change
    // together.
    QSize sizeHint() const override { return { 11 * 22, 22 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The ground is the same mid grey in both schemes, so a difference between the columns
        // comes from the swatches themselves.
        painter.fillRect(rect(), QColor(128, 128, 128));
        // The levels run from 0 to 10 inclusive. Each swatch is 20 px wide and starts 1 px into
        // its cell: level 10 covers x from 221 to 241 of the 242 available.
        for (int level = 0; level <= 10; ++level) {
            QPainterPath swatch;
            swatch.addRoundedRect(QRectF(level * 22 + 1, 1, 20, 20), 4, 4);
            // The scheme is looked up while painting, when the widget already stands in its
            // column; in the constructor it would have no parent yet.
            themeFill(painter, swatch, colorScheme(this), { ShapeTheme::Normal { Blender(level) } });
        }
    }
};

// The ready button styles, each at rest and, in the row below, under the pointer.
QWidget *readyButtonRows()
{
    using PopOver = ButtStyle::PopOver;
    const QColor accent(10, 132, 255);
    // The list holds functions and not styles, so each button in the two rows below gets a style
    // object of its own, even where both rows show the same style.
    const std::vector<std::function<std::shared_ptr<ButtonStyle>()>> styles {
        [] { return std::make_shared<ButtStyle::Fancy>(1, 0, 3, 1, 96, 10); },
        [] { return std::make_shared<ButtStyle::RectTheme>(6); },
        [accent] { return std::make_shared<ButtStyle::RectSolid>(6, accent); },
        [] { return std::make_shared<ButtStyle::RectStroke>(6); },
        [] { return std::make_shared<ButtStyle::Label>(std::nullopt, std::nullopt); },
        [] { return std::make_shared<ButtStyle::InBetween>(std::nullopt, 0.6); },
        [] { return std::make_shared<PopOver::Label>(std::nullopt, std::nullopt, PopOver::Direction::down); },
        [accent] { return std::make_shared<PopOver::InBetween>(accent, 0.6); },
        [] { return std::make_shared<ButtStyle::Tab>(true, false, true); },
        [] { return std::make_shared<ButtStyle::Tab>(false, false, false); },
    };
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The counter is both the grid row and the state: row 0 stays at rest, row 1 is marked for the
    // hovered look.
    for (int hovered = 0; hovered < 2; ++hovered) {
        for (int i = 0; i < int(styles.size()); ++i) {
            StyledButton *button = textButton(styles[size_t(i)](), localized(QStringLiteral("moreui_gallery_button")));
            button->setLabelMargins(QMargins(6, 4, 6, 4));
            // The name only marks the button; the look does not change until showStates finds the
            // name and sends an enter event.
            button->setObjectName(hovered ? QStringLiteral("hoveredReady") : QString());
            layout->addWidget(button, hovered, i, Qt::AlignLeft);
        }
        // A grey symbol, and one in the accent colour.
        const int column = int(styles.size());
        // The icons follow the ten text styles, in columns 10 and 11. Their style takes an
        // optional colour, and the grey one is made by passing none.
        for (int coloured = 0; coloured < 2; ++coloured) {
            auto *icon = new StyledButton(std::make_shared<ButtStyle::Icon>(
                coloured ? QStringLiteral("bell") : QStringLiteral("gearshape"),
                coloured ? std::optional(accent) : std::nullopt));
            icon->setFixedSize(22, 22);
            icon->setObjectName(hovered ? QStringLiteral("hoveredReady") : QString());
            layout->addWidget(icon, hovered, column + coloured);
        }
    }
    // The empty column after the icons, number 12, takes the spare width, so the buttons keep
    // together at the left.
    layout->setColumnStretch(int(styles.size()) + 2, 1);
    return grid;
}

// Each toggle style twice, off then on.
QWidget *toggleRow()
{
    // Here the style objects themselves are listed, and the off and the on toggle of a column
    // share one. The checked state is kept in the button and not in the style.
    const std::vector<std::shared_ptr<ButtonStyle>> styles { std::make_shared<ToggStyle::Slider>(
                                                                 QColor(10, 132, 255), 26),
        std::make_shared<ToggStyle::Tao>(), CheckboxToggleStyle::checkboxCust(),
        CheckboxToggleStyle::radioBtnCust(), NoLblIosToggleStyleCustom::nolblIosStyle() };
    auto *line = new QWidget;
    auto *layout = new QGridLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int on = 0; on < 2; ++on) {
        for (int i = 0; i < int(styles.size()); ++i) {
            StyledButton *toggle = textButton(styles[size_t(i)], localized(QStringLiteral("styles_gallery_toggle")));
            // textButton has just set margins meant for push buttons; a toggle is shown without
            // them.
            toggle->setLabelMargins(QMargins());
            // The row number doubles as the state: row 0 is off and row 1 is on.
            toggle->setChecked(on == 1);
            layout->addWidget(toggle, on, i, Qt::AlignLeft);
        }
    }
    layout->setColumnStretch(int(styles.size()), 1);
    return line;
}

QWidget *materialRow()
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Goes through the materials by number, which relies on their values running without gaps from
    // 0 to m7. A material added after m7 would not appear until this bound is moved.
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
    // The card's size is taken from its hint, so this has to come after the content has its text,
    // font and minimum size.
    card->setFixedSize(card->sizeHint());
    return card;
}

// Diagonal colour bands with a glass panel over them, which blurs them.
class GlassSample final : public QWidget
{
public:
    GlassSample()
    {
        // The outline is given as a function of the frame, so it follows the panel's size and is
        // not tied to the numbers below.
        auto rounded = [](const QRectF &frame) {
            QPainterPath path;
            path.addRoundedRect(frame, 14, 14);
            return path;
        };
        auto *panel
            = new GlassPanel(MyGlass::regular, Qt::white, rounded, GausianMaterial::m1_hudWindow, this);
        // There is no layout here, so the panel is placed by hand. Its 148 by 72 leave 16 px at
        // the left and right and 14 px above and below, where the bare bands can be compared with
        // the blurred ones.
        panel->setGeometry(16, 14, 148, 72);
        setFixedSize(180, 100);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const std::array<QColor, 4> bands { QColor(255, 69, 58), QColor(255, 214, 10), QColor(48, 209, 88),
            QColor(10, 132, 255) };
        painter.setPen(Qt::NoPen);
        // The bands lean 100 px to the right on their way down, so they start left of the widget
        // to reach its lower left part. Band -4 runs from x = -96 at the top to x = 4 at the
        // bottom.
        for (int i = -4; i < 12; ++i) {
            // Adding 4 keeps the index from going negative, as % keeps the sign in C++: -3 % 4 is
            // -3, while (-3 + 4) % 4 is 1.
            painter.setBrush(bands[size_t((i + 4) % 4)]);
            painter.drawPolygon(QPolygonF({ QPointF(i * 24, 0), QPointF(i * 24 + 24, 0),
                QPointF(i * 24 + 124, 100), QPointF(i * 24 + 100, 100) }));
        }
    }
};

// The glass panel and the two animated backgrounds, with fixed seeds so that
// the picture is the same every time.
QWidget *backgroundRow()
{
    // The last argument is the seed, 1 here and 2 for the gradient below.
    auto *aurora = new AuroraClouds(
        16, AuroraTheme::standard(), [] { return true; }, nullptr, AnimationClock::system(), 1);
    aurora->setFixedSize(180, 100);
    const FluidGradientConfig fluid({ QColor(0, 122, 255), QColor(88, 86, 214), QColor(50, 173, 230) },
        { QColor(255, 45, 85), QColor(255, 204, 0) }, 10, 0.75);
    auto *gradient = new FluidGradient(fluid, nullptr, AnimationClock::system(), 2);
    gradient->setFixedSize(180, 100);
    return row({ new GlassSample, aurora, gradient });
}

QWidget *styleColumn(ColorScheme scheme)
{
    QWidget *column = schemeColumn(scheme);
    auto *layout = static_cast<QVBoxLayout *>(column->layout());
    layout->addWidget(heading(localized(QStringLiteral("moreui_gallery_press_styles"))));
    const QString label = localized(QStringLiteral("moreui_gallery_button"));
    // These are the buttons 0, 1 and 2 in the order in which showStates finds them; number 1, the
    // highlight style, is the one shown hovered.
    layout->addWidget(row({ textButton(BtnKavStyle::standard(), label),
        textButton(BtnKavStyle::highlight(), label), textButton(BtnKavStyle::scale(), label) }));
    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("moreui_gallery_composable"))));
    StyledButton *disabled = textButton(themedRect(), localized(QStringLiteral("moreui_gallery_disabled")));
    disabled->setEnabled(false);
    // Two equal boxes carry a close button each. Only the second is named, so that showStates can
    // put it beside the first one at rest.
    auto *closable = new QWidget;
    closable->setFixedSize(44, 32);
    addCloseBtn(closable, 20, 6, false, [] {});
    auto *closableHovered = new QWidget;
    closableHovered->setFixedSize(44, 32);
    addCloseBtn(closableHovered, 20, 6, false, [] {})->setObjectName(QStringLiteral("hoveredClose"));
    // Numbering goes on from the row above: the themed buttons are 3 and 4, the stroked one 5 and
    // the disabled one 6. Having the themed style twice lets number 4 be shown pressed next to an
    // untouched one.
    layout->addWidget(row({ textButton(themedRect(), label), textButton(themedRect(), label),
        textButton(strokedRect(), label), disabled, closable, closableHovered }));
    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("styles_gallery_ready_buttons"))));
    layout->addWidget(readyButtonRows());
    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("styles_gallery_toggles"))));
    layout->addWidget(toggleRow());
    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("moreui_gallery_blender"))));
    layout->addWidget(row({ new BlenderSwatches }));
    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("moreui_gallery_materials"))));
    layout->addWidget(materialRow());
    // The card has a fixed size, and without the alignment the layout would centre it in the
    // column.
    layout->addWidget(glassCard(), 0, Qt::AlignLeft);
    layout->addWidget(heading(localized(QStringLiteral("styles_gallery_backgrounds"))));
    layout->addWidget(backgroundRow());
    layout->addWidget(new Space(SpaceDirection::v));
    return column;
}

} // namespace

StyleGallery::StyleGallery(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(localized(QStringLiteral("moreui_gallery_title")));
    // The raised slab's colours, which a program provides in its resources.
    NamedColors &colors = NamedColors::shared();
    // In each pair the first value is the light scheme's and the second the dark one's. They go
    // into the shared table before the columns are built, so the styles can find them from the
    // start, and they are not confined to this window.
    colors.set(QStringLiteral("mainColor"), DynamicColor::fromHex(0xe6e7ee, 0x2c2d31));
    colors.set(QStringLiteral("lightShadow"), DynamicColor::fromHex(0xffffff, 0x3a3b40));
    colors.set(QStringLiteral("darkShadow"), DynamicColor::fromHex(0xb8b9be, 0x151518));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(styleColumn(ColorScheme::light));
    layout->addWidget(styleColumn(ColorScheme::dark));
}

void StyleGallery::showStates()
{
    // In each row the second button of a kind shows the hovered look, and the
    // second composable one is held down.
    for (QWidget *column : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The search goes through the children in the order they were added, so the positions
        // match the order in styleColumn and start again from 0 in each column.
        const QList<StyledButton *> buttons = column->findChildren<StyledButton *>();
        for (StyledButton *button : buttons) {
            // Positions 1 and 4 are the highlight button and the second themed one. Buttons
            // further down are picked by name, so changes to the later rows do not disturb these
            // two numbers.
            const int index = int(buttons.indexOf(button));
            const bool hovered = index == 1 || index == 4
                || button->objectName() == QLatin1String("hoveredClose")
                || button->objectName() == QLatin1String("hoveredReady");
            if (hovered) {
                // The event is made up, so the real pointer may be anywhere. sendEvent returns
                // only after the button has handled it, which is why a local object will do. No
                // leave event is sent, so the hovered look stays.
                QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
                QApplication::sendEvent(button, &enter);
            }
            // setDown changes only the look; it does not count as a click. As this button has also
            // had the enter event, it is shown both hovered and pressed.
            if (index == 4)
                button->setDown(true);
        }
    }
}

} // namespace MoreUI
