/*
 * Shows a bound colour as a round button whose popover edits it through a palette or a hue ring.
 * The popover's body comes from a closure that runs once when the content is made and again on
 * each pickerTypeChanged, so switching tabs replaces the header and face instead of hiding one and
 * showing the other. Picks go straight to the shared colour, and the dot and header repaint
 * through their own subscriptions to it.
 */
#include "MoreUI/ColorPicker/KavColorPicker.h"

#include "MoreUI/Backgrounds/VisualEffectView.h"
#include "MoreUI/ColorPicker/CirclePickerView.h"
#include "MoreUI/ColorPicker/PallettePicker.h"
#include "MoreUI/Controls/Space.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Popover/PopoverButt.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace MoreUI {

namespace {

constexpr int pickerTabSide = 40;
constexpr int pickerHeaderHeight = 40;
// The standard palette and the greys are 216 wide and together 162 + 18 = 180 tall, so they fit
// this face and leave 10 of height for layout spacing. A larger custom palette does not enlarge
// the face.
constexpr QSize pickerFaceSize(220, 190);
constexpr int pickerFacePadding = 10;
constexpr int pickerDotSide = 22;

// A widget filled with the bound colour, following it.
class ColourFill final : public QWidget
{
public:
    ColourFill(Vodoziriru::Published<QColor> &color, bool round, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_color(color)
        , m_round(round)
    {
        // The new value is not kept here: the repaint reads the bound colour itself, so several
        // changes before one paint show just the latest.
        m_subscription = color.sink([this](const QColor &) { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color.get());
        if (m_round)
            p.drawEllipse(QRectF(rect()));
        else
            p.drawRect(rect());
    }

private:
    Vodoziriru::Published<QColor> &m_color;
    bool m_round;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

// The glyph of a face's tab: a grid of cells for the palette, a ring round a
// dot for the circle.
class FaceGlyph final : public QWidget
{
public:
    FaceGlyph(PickerType type, QWidget *parent)
        : QWidget(parent)
        , m_type(type)
    {
        // The glyph covers the whole tab, so mouse events must pass through it to what lies
        // beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(Qt::black);
        shadow->setBlurRadius(6);
        shadow->setOffset(0, 0);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette().color(QPalette::WindowText);
        const QRectF box(QPointF((width() - 20) / 2.0, (height() - 20) / 2.0), QSizeF(20, 20));
        if (m_type == PickerType::palette) {
            p.setPen(QPen(ink, 1.5));
            p.setBrush(Qt::NoBrush);
            const QRectF grid = box.adjusted(2, 2, -2, -2);
            p.drawRoundedRect(grid, 2, 2);
            // The grid is 16 points square, so the two lines each way fall 5.33 and 10.67 from its
            // edge and make 3 × 3 cells.
            for (int i = 1; i < 3; ++i) {
                const double x = grid.left() + grid.width() * i / 3;
                const double y = grid.top() + grid.height() * i / 3;
                p.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
                p.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
            }
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // The path's default odd-even rule fills alternate regions: ink between the diameters
            // 18 and 12, a gap down to 7, and a dot 7 wide inside it.
            QPainterPath ring;
            ring.addEllipse(box.adjusted(1, 1, -1, -1));
            ring.addEllipse(box.adjusted(4, 4, -4, -4));
            ring.addEllipse(box.adjusted(6.5, 6.5, -6.5, -6.5));
            p.drawPath(ring);
        }
    }

private:
    PickerType m_type;
};

// A face's tab: on the bound colour when its face is shown, on the material
// otherwise, where a click shows its face.
class FaceTab final : public QWidget
{
public:
    FaceTab(PickerType type, bool shown, std::function<void()> show, QWidget *parent)
        : QWidget(parent)
        , m_show(std::move(show))
        , m_shown(shown)
    {
        // The size is fixed before the children are made, since they take their geometry from
        // rect() once and no layout adjusts them later.
        setFixedSize(pickerTabSide, pickerHeaderHeight);
        setAccessibleName(localized(type == PickerType::palette ? QStringLiteral("color_picker_palette")
                                                                : QStringLiteral("color_picker_circle")));
        if (!shown) {
            // Created before the glyph so that the glyph stacks above it. The shown tab has no
            // material, which lets the header's colour through.
            auto *material
                = new VisualEffectView(BlendingMode::withinWindow, GausianMaterial::m3_selection, this);
            material->setGeometry(rect());
            setCursor(Qt::PointingHandCursor);
        }
        (new FaceGlyph(type, this))->setGeometry(rect());
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The shown flag never changes in a tab; the rebuild that follows a switch makes new tabs
        // with new flags.
        if (!m_shown && event->button() == Qt::LeftButton && m_show)
            m_show();
    }

private:
    std::function<void()> m_show;
    bool m_shown;
};

} // namespace

KavColorPicker::KavColorPicker(Vodoziriru::Published<QColor> &color, Qt::Edge arrowEdge,
    std::optional<PaletteConfig> palette, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_palette(palette ? std::move(*palette) : PaletteConfig::standard())
    , m_arrowEdge(arrowEdge)
{
    m_button = new PopoverButt(
        Qt::BottomEdge, m_isPresented,
        [this] {
            auto *dot = new ColourFill(m_color, true);
            dot->setFixedSize(pickerDotSide, pickerDotSide);
            return dot;
        },
        [this] { return popoverContent(); }, this);
    m_button->setFlat(true);
    m_button->setAccessibleName(localized(QStringLiteral("color_picker_button")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
}

// Left to Qt, the button would be deleted in the QWidget base destructor, which runs after this
// class's own members are gone.
KavColorPicker::~KavColorPicker()
{
    // The button and its popover go while the presentation value they write still exists.
    delete m_button;
}

void KavColorPicker::setPickerType(PickerType type)
{
    // Choosing the current face again emits nothing, so an open popover is not rebuilt.
    if (type == m_pickerType)
        return;
    // Stored before the signal, because the rebuild it triggers reads this value to choose the tab
    // and the face.
    m_pickerType = type;
    emit pickerTypeChanged();
}

QWidget *KavColorPicker::popoverContent()
{
    // Made without a parent, so ownership passes to whoever receives it.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto build = [this, content, layout] {
        while (QLayoutItem *item = layout->takeAt(0)) {
            // Deferred deletion is needed because a rebuild can start in the mouse handler of a
            // tab inside the header being replaced; deleting at once would destroy that tab while
            // its handler still runs. Deleting the layout item below does not delete its widget.
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
        // The header: material all along but for the shown face's tab, which
        // stands on the bound colour.
        auto *header = new ColourFill(m_color, false, content);
        header->setFixedHeight(pickerHeaderHeight);
        auto *tabs = new QHBoxLayout(header);
        tabs->setContentsMargins(0, 0, 0, 0);
        tabs->setSpacing(0);
        const auto filler = [header] {
            auto *material
                = new VisualEffectView(BlendingMode::withinWindow, GausianMaterial::m3_selection, header);
            auto *inside = new QHBoxLayout(material);
            inside->setContentsMargins(0, 0, 0, 0);
            inside->addWidget(new Space(SpaceDirection::both));
            material->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            return material;
        };
        // The two fillers expand alike on either side of the fixed tabs and so centre them: in a
        // content 240 wide, the tabs take 80 and each filler gets 80.
        tabs->addWidget(filler());
        for (PickerType type : { PickerType::palette, PickerType::circle }) {
            tabs->addWidget(new FaceTab(
                type, type == m_pickerType,
                [self = QPointer(this), type] {
                    if (self)
                        self->setPickerType(type);
                },
                header));
        }
        tabs->addWidget(filler());
        layout->addWidget(header);

        // The face on the hud material.
        auto *back = new VisualEffectView(BlendingMode::withinWindow, GausianMaterial::m1_hudWindow, content);
        auto *padding = new QVBoxLayout(back);
        padding->setContentsMargins(
            pickerFacePadding, pickerFacePadding, pickerFacePadding, pickerFacePadding);
        auto *face = new QWidget(back);
        // Both faces get the same fixed size, so switching tabs keeps the popover's dimensions.
        face->setFixedSize(pickerFaceSize);
        auto *stack = new QVBoxLayout(face);
        stack->setContentsMargins(0, 0, 0, 0);
        if (m_pickerType == PickerType::circle) {
            // With no stretches the view fills the 220 × 190 face, and the ring takes a 190 square
            // starting 15 from the left.
            stack->addWidget(new CirclePickerView(m_color, face));
        } else {
            stack->addStretch();
            stack->addWidget(new PallettePicker(m_color, m_palette, face), 0, Qt::AlignHCenter);
            stack->addWidget(new PallettePicker(m_color, PaletteConfig::greys(), face), 0, Qt::AlignHCenter);
            stack->addStretch();
        }
        padding->addWidget(face, 0, Qt::AlignCenter);
        layout->addWidget(back);
    };
    build();
    // Using the content as context ends the connection when the content is destroyed. Without it,
    // a later face change would run the closure on dangling pointers to the content and its
    // layout.
    connect(this, &KavColorPicker::pickerTypeChanged, content, build);
    return content;
}

} // namespace MoreUI
