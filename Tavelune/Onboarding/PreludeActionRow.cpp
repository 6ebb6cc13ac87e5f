/*
 * Lays out the onboarding's bottom bar and turns clicks and window-wide keys into two signals.
 * Keys go through the buttons' own click(), so keyboard and mouse reach backClicked and
 * primaryClicked by one path. The bar does not turn pages itself: its owner answers the signals
 * and calls show() with what the new page needs.
 */
#include "Tavelune/Onboarding/PreludeActionRow.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Onboarding/PreludeBackButton.h"
#include "Tavelune/Onboarding/PreludePageIndicator.h"

#include "MoreUI/Painting/Fonts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace Tavelune {

PreludeActionRow::PreludeActionRow(int pageCount, QWidget *parent)
    : QWidget(parent)
    , m_back(new PreludeBackButton(this))
    , m_primary(new QPushButton(this))
    , m_indicator(new PreludePageIndicator(pageCount, this))
{
    setFixedHeight(34);
    QSizePolicy keepsPlace = m_back->sizePolicy();
    // A hidden widget normally gives up its room in a layout; this keeps the back button's place
    // when show() hides it.
    keepsPlace.setRetainSizeWhenHidden(true);
    m_back->setSizePolicy(keepsPlace);
    m_primary->setFont(MoreUI::Fonts::text(13, QFont::DemiBold));
    m_primary->setMinimumHeight(30);
    m_primary->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The bar's buttons act by click, Return and Escape, and are reached by
    // Tab; focused, a button takes Space and Return itself.
    m_primary->setFocusPolicy(Qt::TabFocus);
    m_back->setFocusPolicy(Qt::TabFocus);
    m_primary->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 18px; border-radius: 7px; color: %1;"
                                            " background: %2; } QPushButton:disabled { background: %3; }")
                                 .arg(ThemeManager::shared().palette().onAccent.name(),
                                     ThemeManager::shared().palette().selectionAccent.name(),
                                     ThemeManager::shared().palette().graphicMuted.name()));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_back, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(m_primary, 0, Qt::AlignVCenter);
    connect(m_back, &QAbstractButton::clicked, this, &PreludeActionRow::backClicked);
    connect(m_primary, &QAbstractButton::clicked, this, &PreludeActionRow::primaryClicked);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // click() works on a hidden button too, so without the check Escape would go back from a page
    // that offers no way back.
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_back->isVisible())
            m_back->click();
    });
    // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
        auto *press = new QShortcut(QKeySequence(key), this);
        press->setContext(Qt::WindowShortcut);
        connect(press, &QShortcut::activated, this, [this] {
            if (m_primary->isEnabled())
                m_primary->click();
        });
    }
}

// Sets the bar up for a page, counted from 0. It hides QWidget::show() for callers of this class
// and does not itself make the bar visible.
void PreludeActionRow::show(int currentIndex, bool hasBack, const QString &primaryTitle)
{
    m_back->setVisible(hasBack);
    m_primary->setText(primaryTitle);
    m_primary->adjustSize();
    m_indicator->setCurrentIndex(currentIndex);
}

void PreludeActionRow::setPrimaryEnabled(bool enabled)
{
    m_primary->setEnabled(enabled);
}

void PreludeActionRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize size = m_indicator->size();
    // Centred on the whole bar, whatever the widths of the buttons, which a place in the layout
    // would not give. In a bar 600 wide, three pages' dots (42 by 6) go to (279, 14).
    m_indicator->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

} // namespace Tavelune
