/*
 * Builds a window that shows the controls twice, in a light column beside a dark one, for
 * comparison by eye. The constructor calls controlsColumn() once per scheme, and that method
 * stacks the headed sections from top to bottom. Each column works on its own entry of m_values,
 * so the two keep separate state. Helpers assemble the samples that need several steps, and
 * actions are empty callbacks, so a click on a sample triggers no work outside the controls.
 */
#include "tools/gallery/ControlsGallery.h"

#include "tools/gallery/GalleryParts.h"

#include "MoreUI/Controls/ButtonConfirm.h"
#include "MoreUI/Controls/CompactSlider.h"
#include "MoreUI/Controls/DotsTabView.h"
#include "MoreUI/Controls/DoubleIcon.h"
#include "MoreUI/Controls/DropDown.h"
#include "MoreUI/Controls/FilterLineView.h"
#include "MoreUI/Controls/LoadingMod.h"
#include "MoreUI/Controls/LoadingView2.h"
#include "MoreUI/Controls/LockedUIView.h"
#include "MoreUI/Controls/ProgressLine.h"
#include "MoreUI/Controls/RadioButtons.h"
#include "MoreUI/Controls/RoundedRectangle1.h"
#include "MoreUI/Controls/Space.h"
#include "MoreUI/Controls/Star.h"
#include "MoreUI/Controls/StyledTextView.h"
#include "MoreUI/Controls/TextFieldNoFocusRing.h"
#include "MoreUI/Controls/ToggleMixed.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Video/GifyVideoView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace MoreUI {

// The texts are fixed English and do not pass through localized(). The switch has no default,
// which lets a compiler warn about an enumerator without a case; a value outside the enum gives a
// null string.
QString toString(ControlsGallery::Period period)
{
    switch (period) {
    case ControlsGallery::Period::focus:
        return QStringLiteral("focus");
    case ControlsGallery::Period::shortBreak:
        return QStringLiteral("short break");
    case ControlsGallery::Period::longBreak:
        return QStringLiteral("long break");
    }
    return {};
}

// The argument's value is ignored: its type alone picks this overload among functions of the same
// name. The order is that of the page labels in pagedView(), timer, sounds and statistics, so a
// new lesson needs a page at the same position there.
std::vector<ControlsGallery::Lesson> allCases(ControlsGallery::Lesson)
{
    return { ControlsGallery::Lesson::timer, ControlsGallery::Lesson::sounds, ControlsGallery::Lesson::statistics };
}

namespace {

constexpr QColor accent(10, 132, 255);

// The two shapes filled in the accent colour.
class ShapeSwatches final : public QWidget
{
public:
    // The size follows from the coordinates in paintEvent(): the star ends at x = 96 + 40 = 136
    // and both shapes end at y = 2 + 40 = 42, which leaves a few pixels free at the right and 2 at
    // the bottom. Moving a shape means adjusting this too.
    QSize sizeHint() const override { return { 140, 44 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(RoundedRectangle1 { 2, 14, 2, 14 }.path(QRectF(2, 2, 80, 40)), accent);
        // The star has a fixed yellow of its own; only the rectangle takes the accent.
        painter.fillPath(Star {}.path(QRectF(96, 2, 40, 40)), QColor(255, 204, 0));
    }
};

// The dialog texts are handed over as keys, while the label is localized here because QLabel takes
// finished text. The confirm action is empty, so confirming deletes nothing.
QWidget *confirmButton()
{
    auto *label = new QLabel(localized(QStringLiteral("controls_gallery_delete")));
    label->setFont(Fonts::text(12));
    return new ButtonConfirm({ QStringLiteral("controls_gallery_delete_title") },
        LocalizedStringKey { QStringLiteral("controls_gallery_delete_message") },
        { QStringLiteral("controls_gallery_delete") }, { QStringLiteral("controls_gallery_cancel") },
        ButtonRole::destructive, [] {}, label);
}

QWidget *styledText()
{
    const StyledText text(localized(QStringLiteral("controls_gallery_styled")), {});
    // The first two calls name the same piece, "25", to ask for both bold and highlight on it. The
    // third piece comes from a localized string, since its wording changes with the language; a
    // translation has to keep it identical to the matching part of the whole sentence.
    auto *view = new StyledTextView(text.style(TextStyle::bold(), { QStringLiteral("25") }, false)
                                        .style(TextStyle::highlight(accent), { QStringLiteral("25") }, false)
                                        .style(TextStyle::italic(), { localized(QStringLiteral("controls_gallery_styled_rest")) }, true));
    view->setFont(Fonts::text(12));
    return view;
}

// Three onboarding-like pages on a dark card, as the dots are drawn for.
QWidget *pagedView(Vodoziriru::Published<ControlsGallery::Lesson> &lesson)
{
    // The pages follow the order of allCases(), one label for each lesson.
    std::vector<QWidget *> pages;
    for (const QString &text : { localized(QStringLiteral("controls_gallery_page_timer")),
             localized(QStringLiteral("controls_gallery_page_sounds")),
             localized(QStringLiteral("controls_gallery_page_stats")) }) {
        auto *page = new QLabel(text);
        page->setAlignment(Qt::AlignCenter);
        page->setFont(Fonts::text(13, QFont::DemiBold));
        pages.push_back(page);
    }
    auto *view = new DotsTabView<ControlsGallery::Lesson>(lesson, [] {}, pages);
    // Starting from the view's own palette keeps the roles that are not changed here. The colours
    // are fixed, so the card is dark in the light column as well.
    QPalette card = view->palette();
    card.setColor(QPalette::Window, QColor(44, 62, 80));
    card.setColor(QPalette::WindowText, Qt::white);
    view->setPalette(card);
    // Qt paints the Window colour of a child widget only with this set; without it the white text
    // would stand on the column's background.
    view->setAutoFillBackground(true);
    view->setFixedSize(260, 96);
    return view;
}

} // namespace

ControlsGallery::ControlsGallery(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(localized(QStringLiteral("controls_gallery_title")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The index picks both the scheme and the state: 0 is light, 1 is dark. Adding a column to the
    // layout makes it a child of the gallery, which then deletes it.
    layout->addWidget(controlsColumn(0));
    layout->addWidget(controlsColumn(1));
}

QWidget *ControlsGallery::controlsColumn(int scheme)
{
    // This is a reference, so the controls are given the members of m_values themselves and not
    // those of a local copy that would end with this call.
    Values &values = m_values[size_t(scheme)];
    QWidget *column = schemeColumn(scheme ? ColorScheme::dark : ColorScheme::light);
    // The cast is unchecked, so schemeColumn() has to return a widget whose layout is a
    // QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(column->layout());

    layout->addWidget(heading(localized(QStringLiteral("controls_gallery_buttons"))));
    auto *badge = new DoubleIcon(QStringLiteral("folder"), std::nullopt, 28, QStringLiteral("plus.circle.fill"),
        accent, 12, 0, 0, 4);
    const auto tile = [](ToggleMixed::CheckState::Value state) {
        return new ToggleMixed({ state }, 20, 20, [] {});
    };
    auto *shapes = new ShapeSwatches;
    // The shapes are drawn at fixed coordinates and do not scale, so the widget is kept from being
    // stretched by the row.
    shapes->setFixedSize(shapes->sizeHint());
    layout->addWidget(row({ confirmButton(), badge, tile(ToggleMixed::CheckState::on),
        tile(ToggleMixed::CheckState::off), tile(ToggleMixed::CheckState::mixed), shapes }));

    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("controls_gallery_progress"))));
    auto *progress = new ProgressLine(values.progress, accent);
    progress->setFixedSize(220, 6);
    layout->addWidget(progress);
    // The periods are listed by hand: a new one appears here only once it is added to this list,
    // and it needs a case in toString() as well.
    auto *radios = new RadioButtons<Period>(values.period, { Period::focus, Period::shortBreak, Period::longBreak });
    radios->setOrientation(Qt::Horizontal);
    auto *drop = new DropDown<QString>(values.sound, { QStringLiteral("rain"), QStringLiteral("fire"), QStringLiteral("river") });
    layout->addWidget(row({ radios, drop }));
    // Compact sliders: stepped with its scale and handle, one greyed.
    const auto slider = [](float value, bool enabled) {
        auto *compact = new CompactSlider;
        // The values used below, 0.6 and 0.3, are six and three of these steps.
        compact->setStep(0.1f);
        compact->setValue(value);
        compact->setEnabled(enabled);
        compact->setFixedSize(100, 20);
        return compact;
    };
    layout->addWidget(row({ slider(0.6f, true), slider(0.3f, false) }));


    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("controls_gallery_filter"))));
    const FilterLineConfig config { false, false, 160 };
    // The two fields have separate filter texts but are handed the same focusRequest.
    layout->addWidget(row({ new FilterLineView(values.emptyFilter, config, values.focusRequest, [] {}, [] {}),
        new FilterLineView(values.setFilter, config, values.focusRequest, [] {}, [] {}) }));

    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("controls_gallery_loading"))));
    auto *busy = new QLabel(localized(QStringLiteral("controls_gallery_saving")));
    busy->setFont(Fonts::text(12));
    busy->setContentsMargins(12, 8, 12, 8);
    auto *locked = new QLabel(localized(QStringLiteral("controls_gallery_locked")));
    locked->setFont(Fonts::text(12));
    locked->setContentsMargins(12, 8, 12, 8);
    // This call acts on the label passed in, which is then added to the row itself. loadingMod()
    // differs: its result is what goes into the row, in place of busy.
    loadingModLockUi(locked);
    layout->addWidget(row({ new LoadingView, new LoadingView2, loadingMod(busy, true, 0.5), locked }));

    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("controls_gallery_paged"))));
    // The lesson belongs to this column's values, so turning a page here leaves the other column's
    // page alone.
    layout->addWidget(row({ pagedView(values.lesson) }));

    layout->addWidget(new Space(6, SpaceDirection::v));
    layout->addWidget(heading(localized(QStringLiteral("controls_gallery_text"))));
    layout->addWidget(styledText());
    auto *field = new TextFieldNoFocusRing(
        LocalizedStringKey { QStringLiteral("controls_gallery_name") }, values.name);
    field->setFixedWidth(180);
    // No video ships with the gallery: the view says which one it misses.
    auto *video = new GifyVideoView(QStringLiteral("intro"), QStringLiteral("mp4"));
    video->setFixedSize(200, 40);
    layout->addWidget(row({ field, video }));
    layout->addWidget(new Space(SpaceDirection::v));
    return column;
}

} // namespace MoreUI
