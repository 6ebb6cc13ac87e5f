/*
 * Builds a window with the same demonstration rows twice, in a light and a dark column. The
 * constructor calls helpersColumn once for each scheme, and that stacks headings over the rows
 * made by the small functions above it. Both columns get the same sidebarShown value, so a single
 * change to it reaches both sidebars. showStates then brings out what otherwise needs a user, the
 * open sidebars and the help bubbles, and it has to run once the window exists.
 */
#include "tools/gallery/HelpersGallery.h"

#include "tools/gallery/GalleryParts.h"

#include "MoreUI/Controls/Space.h"
#include "MoreUI/Helpers/DoubleClickListener.h"
#include "MoreUI/Helpers/DragWndView.h"
#include "MoreUI/Helpers/GlowEffect.h"
#include "MoreUI/Helpers/HelpOverlayModifier.h"
#include "MoreUI/Helpers/LayoutModifiers.h"
#include "MoreUI/Helpers/ProgressiveBlur.h"
#include "MoreUI/Helpers/RelativeSizeLayout.h"
#include "MoreUI/Helpers/ReverseMaskEffect.h"
#include "MoreUI/Helpers/Sidebar.h"
#include "MoreUI/Helpers/SymbolText.h"
#include "MoreUI/Helpers/VignetteView.h"
#include "MoreUI/Helpers/WindowPosition.h"
#include "MoreUI/Helpers/WrappingHStack.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

namespace MoreUI {

namespace {

const QColor helperAccent(10, 132, 255);

// A rounded patch of one colour, or a circle.
class HelperPatch final : public QWidget
{
public:
    HelperPatch(QColor color, QSize size, bool round = false)
        : m_color(color)
        , m_round(round)
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // The ellipse fills the whole rectangle, so it is a circle only when the given size is
        // square, as with the 22 by 22 patch in modifierRow.
        if (m_round)
            painter.drawEllipse(rect());
        else
            painter.drawRoundedRect(rect(), 6, 6);
    }

private:
    QColor m_color;
    bool m_round;
};

QLabel *helperText(const QString &content, double size = 12)
{
    auto *label = new QLabel(content);
    label->setFont(Fonts::text(size));
    return label;
}

QWidget *helpRow()
{
    auto *start = new QPushButton(localized(QStringLiteral("moreui_helpers_start")));
    // The bubble sits above the button, moved 6 px further up; the top margin set at the end of
    // this function leaves room for it.
    helpOverlay(start, Qt::AlignTop, QPointF(0, -6), localized(QStringLiteral("moreui_helpers_help_tip")));
    auto *settings = new QPushButton(localized(QStringLiteral("moreui_helpers_settings")));
    helpOverlay(
        settings, Qt::AlignRight, QPointF(50, 0), localized(QStringLiteral("moreui_helpers_settings")));
    auto *line
        = row({ new Space(110, SpaceDirection::h), start, new Space(20, SpaceDirection::h), settings });
    // The margin goes on the row widget itself, because row() has set its layout's own margins to
    // zero. The two add up, which leaves 44 px above the buttons for the bubble.
    line->setContentsMargins(0, 44, 0, 0);
    return line;
}

QWidget *wrappingChips()
{
    auto *box = new QWidget;
    box->setFixedWidth(300);
    auto *stack = new WrappingHStack(Qt::AlignTop | Qt::AlignHCenter, 6, 6, false, box);
    // One translated string holds all the chips, parted by bars: "a|b|c" gives three chips. A
    // translation can therefore have more or fewer of them without a change here.
    for (const QString &word : localized(QStringLiteral("moreui_helpers_chips")).split(u'|')) {
        auto *chip = helperText(word, 11);
        chip->setMargin(4);
        // A label paints its Window colour only with this set; the palette below would otherwise
        // change just the text.
        chip->setAutoFillBackground(true);
        QPalette palette = chip->palette();
        palette.setColor(QPalette::Window, helperAccent.lighter(150));
        palette.setColor(QPalette::WindowText, Qt::black);
        chip->setPalette(palette);
        stack->addWidget(chip);
    }
    // This has to follow the last chip, as the height depends on how the chips wrap. The width is
    // already 300 here, because setFixedWidth resizes the widget at once and does not wait for a
    // layout.
    box->setMinimumHeight(stack->heightForWidth(box->width()));
    return box;
}

QWidget *modifierRow()
{
    // Padding is added at the left and top only, so the 40 by 40 patch comes to 50 by 50. The grey
    // fill below makes the added strip visible.
    auto *padded = paddingAlt(new HelperPatch(helperAccent, QSize(40, 40)), { Side::left, Side::top }, 10);
    padded->setAutoFillBackground(true);
    QPalette palette = padded->palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128, 90));
    padded->setPalette(palette);
    // The black circle is the shape to be cut out. Centred in the 60 px patch it would start at x
    // = 19; moved by 8 it spans 27 to 49, visibly off the middle.
    auto *holed = maskReverse(new HelperPatch(QColor(230, 80, 60), QSize(60, 60)), Qt::AlignCenter,
        QPointF(8, 0), new HelperPatch(Qt::black, QSize(22, 22), true));
    auto *glowing = glowVibro(helperText(localized(QStringLiteral("moreui_helpers_glow")), 16), 6, 1);
    return row({ padded, holed, new Space(12, SpaceDirection::h), glowing });
}

QWidget *edgeRow()
{
    auto *faded = helperText(localized(QStringLiteral("moreui_helpers_blur_text")), 13);
    faded->setWordWrap(true);
    // The fixed size and the top alignment keep the text in a known place in relation to the
    // bottom edge, where the blur is laid.
    faded->setFixedSize(200, 90);
    faded->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    progressiveBlur(faded, Qt::AlignBottom, 36, GausianMaterial::m4_headerView, helperAccent);
    auto *shaded = new QWidget;
    shaded->setFixedSize(90, 90);
    vignette(shaded, 0.8, 0.7);
    return row({ faded, shaded });
}

QWidget *relativeRow()
{
    auto *half = new QWidget; // flexible: it takes what it is offered
    half->setAutoFillBackground(true);
    QPalette palette = half->palette();
    palette.setColor(QPalette::Window, helperAccent);
    half->setPalette(palette);
    // Half the width and the full height of the frame: at 300 by 24 the coloured part is 150 by
    // 24.
    auto *frame = relativeSize(half, 0.5, 1);
    frame->setFixedSize(300, 24);
    auto *symbols = new QLabel;
    // The pieces joined below are markup, so the format is stated and not left for the label to
    // guess from the content.
    symbols->setTextFormat(Qt::RichText);
    symbols->setText(sfIcon(QStringLiteral("gearshape"), 14, QFont::Bold, helperAccent) + u' '
        + sfSymbolAndText(
            QStringLiteral("bell"), localized(QStringLiteral("moreui_helpers_symbols")), helperAccent));
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    layout->addWidget(symbols);
    return column;
}

// Takes the flag by reference and passes it on to the sidebar, so the caller's value has to
// outlive the box.
QWidget *sidebarBox(Vodoziriru::Published<bool> &shown)
{
    auto *box = new HelperPatch(QColor(128, 128, 128, 60), QSize(300, 90));
    auto *label = helperText(localized(QStringLiteral("moreui_helpers_sidebar")));
    // The box has no layout, so the label is given its parent and its place by hand.
    label->setParent(box);
    label->move(10, 10);
    auto *panel = new HelperPatch(helperAccent, QSize(110, 90));
    // HelperPatch fixes its size at 110 by 90. Loosening the height again lets the panel be
    // stretched to the box, while the width stays 110.
    panel->setMinimumSize(110, 0);
    panel->setMaximumSize(110, QWIDGETSIZE_MAX);
    sidebar(box, shown, SidebarSide::right, QColor(0, 0, 0, 90), true, panel);
    return box;
}

QWidget *dragHandle()
{
    auto *handle = new DragWndView(true);
    handle->setFixedSize(300, 14);
    // A double click on the handle puts the window back in the middle of the screen.
    onDoubleClick(handle, [handle] {
        // The window is asked for at the click and not earlier: while this row is being built the
        // handle has no parent yet, and window() would return the handle itself.
        setPosition(handle->window(), WindowPosition::Vertical::center(), WindowPosition::Horizontal::center);
    });
    return handle;
}

QWidget *helpersColumn(ColorScheme scheme, Vodoziriru::Published<bool> &sidebarShown)
{
    QWidget *column = schemeColumn(scheme);
    // The cast relies on schemeColumn giving its column a QVBoxLayout; a change of layout there
    // has to be followed here.
    auto *layout = static_cast<QVBoxLayout *>(column->layout());
    layout->addWidget(heading(localized(QStringLiteral("moreui_helpers_help"))));
    layout->addWidget(helpRow());
    layout->addWidget(heading(localized(QStringLiteral("moreui_helpers_wrapping"))));
    layout->addWidget(wrappingChips());
    layout->addWidget(heading(localized(QStringLiteral("moreui_helpers_modifiers"))));
    layout->addWidget(modifierRow());
    layout->addWidget(heading(localized(QStringLiteral("moreui_helpers_edges"))));
    layout->addWidget(edgeRow());
    layout->addWidget(heading(localized(QStringLiteral("moreui_helpers_relative"))));
    layout->addWidget(relativeRow());
    layout->addWidget(heading(localized(QStringLiteral("moreui_helpers_sidebar"))));
    layout->addWidget(sidebarBox(sidebarShown));
    layout->addWidget(heading(localized(QStringLiteral("moreui_helpers_drag"))));
    layout->addWidget(dragHandle());
    layout->addWidget(new Space(SpaceDirection::v));
    return column;
}

} // namespace

HelpersGallery::HelpersGallery(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(localized(QStringLiteral("moreui_helpers_title")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(helpersColumn(ColorScheme::light, m_flags.sidebarShown));
    layout->addWidget(helpersColumn(ColorScheme::dark, m_flags.sidebarShown));
}

void HelpersGallery::showStates()
{
    m_flags.sidebarShown = true;
    // There is no window handle before the native window is created, so a call made too early
    // opens the sidebars but shows no bubbles. The key goes to the window and not to a widget, and
    // no release follows, so Alt counts as held.
    if (QWindow *handle = windowHandle()) {
        QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &alt);
    }
}

} // namespace MoreUI
