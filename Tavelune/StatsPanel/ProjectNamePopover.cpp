/*
 * Builds a form that drafts a title and a colour and hands both to its opener on confirmation. The
 * constructor lays out the field, swatches and buttons, then prepare() fills the drafts from the
 * mode. After that, typing, clicks and hovering change a draft or the hover and call
 * refreshConfirm() or refreshSwatches() to bring the widgets in line. Return, Enter and the
 * confirm button all meet in submit().
 */
#include "Tavelune/StatsPanel/ProjectNamePopover.h"

#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/StatsPanel/ProjectColorSwatch.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace Tavelune {

ProjectNamePopover::ProjectNamePopover(Mode mode, Close close, Commit commit,
    std::optional<QString> currentColorHex, QWidget *parent, const MoreUI::AnimationClock &clock)
    : QWidget(parent)
    , m_mode(std::move(mode))
    , m_close(std::move(close))
    , m_commit(std::move(commit))
    , m_field(new QLineEdit(this))
    , m_cancel(new QPushButton(MoreUI::localized(QStringLiteral("project_new_cancel")), this))
    , m_confirm(new QPushButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);

    m_field->setPlaceholderText(MoreUI::localized(QStringLiteral("project_new_placeholder")));
    m_field->setAccessibleName(m_field->placeholderText());
    m_field->setFixedWidth(fieldWidth);
    connect(m_field, &QLineEdit::returnPressed, this, &ProjectNamePopover::submit);
    connect(m_field, &QLineEdit::textChanged, this, &ProjectNamePopover::refreshConfirm);
    layout->addWidget(m_field, 0, Qt::AlignRight);

    auto *swatches = new QWidget(this);
    swatches->setFixedWidth(fieldWidth);
    auto *row = new QHBoxLayout(swatches);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_swatchGroup = new QButtonGroup(swatches);
    // The selection follows m_draftColorHex through refreshSwatches(), not the group. An exclusive
    // group would also refuse to show no swatch chosen, which is right for a colour outside the
    // palette.
    m_swatchGroup->setExclusive(false);
    // The palette must hold exactly twelve colours: a thirteenth would write past m_swatches, and
    // a missing one would leave a null that refreshSwatches() dereferences.
    for (size_t i = 0; i < projectColorPalette.size(); ++i) {
        // Swatches are matched to the draft as text, so both sides need the one canonical
        // spelling.
        const QString hex = canonicalColorHex(projectColorPalette[i]);
        auto *swatch = new ProjectColorSwatch(hex, swatches, clock);
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] { chooseColor(hex); });
        connect(swatch, &ProjectColorSwatch::hoverChanged, this,
            [this, hex](bool hovering) { setSwatchHover(hex, hovering); });
        row->addWidget(swatch, 1);
        m_swatchGroup->addButton(swatch);
        m_swatches[i] = swatch;
    }
    layout->addWidget(swatches, 0, Qt::AlignRight);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel->setAutoDefault(false);
    m_confirm->setText(
        MoreUI::localized(m_mode.kind == Mode::Kind::create ? QStringLiteral("project_new_create")
                                                            : QStringLiteral("project_rename_confirm")));
    m_confirm->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    connect(m_confirm, &QPushButton::clicked, this, &ProjectNamePopover::submit);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    // Tab goes down the form as it reads: the field, the colours, the buttons.
    QWidget *previous = m_field;
    // std::exchange returns the widget before and keeps the present one: field to first swatch,
    // first to second, and so on. After the loop `previous` is the last swatch.
    for (ProjectColorSwatch *swatch : m_swatches)
        setTabOrder(std::exchange(previous, swatch), swatch);
    setTabOrder(previous, m_cancel);
    setTabOrder(m_cancel, m_confirm);

    // Comes last, since it calls refreshSwatches() and refreshConfirm(), which need the swatches,
    // their group and the confirm button in place.
    prepare(currentColorHex);
}

MoreUI::PopoverWindow *ProjectNamePopover::present(ProjectNamePopover *content, QWidget *anchor)
{
    auto *window = new MoreUI::PopoverWindow(content, anchor);
    // Read by the command that opened it.
    window->setAccessibleName(
        MoreUI::localized(content->m_mode.kind == Mode::Kind::create ? QStringLiteral("main_project_new")
                                                                     : QStringLiteral("project_rename")));
    // The window's top edge carries the arrow, so it opens below the anchor.
    window->popUp(Qt::TopEdge);
    return window;
}

// Renaming takes the present colour in canonical form, or the default when it is absent or cannot
// be parsed. Creating ignores `currentColorHex` and uses the mode's text as written, so that must
// already be canonical for its swatch to show as chosen.
void ProjectNamePopover::prepare(const std::optional<QString> &currentColorHex)
{
    if (m_mode.kind == Mode::Kind::rename) {
        m_field->setText(m_mode.text);
        const std::optional<quint32> current = parseHexColor(currentColorHex);
        m_draftColorHex = current ? canonicalColorHex(*current) : defaultColorHex.toString();
    } else {
        m_field->clear();
        m_draftColorHex = m_mode.text;
    }
    m_hoveredColorHex.reset();
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        activateWindow();
    refreshSwatches();
    refreshConfirm();
}

QString ProjectNamePopover::draftTitle() const
{
    return m_field->text();
}

void ProjectNamePopover::submit()
{
    const QString title = m_field->text().trimmed();
    if (title.isEmpty())
        return;
    // With the field empty a second submit() does nothing, so a Return that reaches both
    // returnPressed and keyPressEvent() commits once.
    m_field->clear();
    // The opener's close may take this popover down: keep what commit needs.
    const QString colour = m_draftColorHex;
    const Commit commit = m_commit;
    if (m_close)
        m_close();
    if (commit)
        commit(title, colour);
}

void ProjectNamePopover::chooseColor(const QString &hex)
{
    m_draftColorHex = hex;
    refreshSwatches();
}

// Moving from swatch A to B may report B's enter before A's leave. The hover is then B, A's leave
// does not match it, and B stays lit.
void ProjectNamePopover::setSwatchHover(const QString &hex, bool hovering)
{
    if (hovering)
        m_hoveredColorHex = hex;
    else if (m_hoveredColorHex == hex)
        m_hoveredColorHex.reset();
    refreshSwatches();
}

void ProjectNamePopover::refreshSwatches()
{
    for (ProjectColorSwatch *swatch : m_swatches) {
        swatch->setSelected(swatch->hex() == m_draftColorHex);
        swatch->setHovered(m_hoveredColorHex == swatch->hex());
    }
    MoreUI::ChoiceButton::placeTabStop(*m_swatchGroup);
}

// The same test as in submit(), so the button is enabled just when submit() would act: a title of
// three blanks disables it.
void ProjectNamePopover::refreshConfirm()
{
    m_confirm->setEnabled(!m_field->text().trimmed().isEmpty());
}

// Receives the keys the focused child did not take. Those handled here skip the base class, so
// they stay accepted and do not travel on to the parent.
void ProjectNamePopover::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_close)
            m_close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        submit();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace Tavelune
