/*
 * Puts the content and a spinner in the same grid cell and drives the content's blur from one
 * animated radius. A change of progress switches the enabled state and the spinner at once and
 * starts the radius moving; each change of the radius comes back through applyBlur.
 */
#include "MoreUI/Controls/LoadingMod.h"

#include <QGraphicsBlurEffect>
#include <QGridLayout>

#include <cmath>

namespace MoreUI {

namespace {

constexpr double progressBlurRadius = 5;

} // namespace

LoadingMod::LoadingMod(QWidget *content, bool inProgress, double scale, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_effect(new QGraphicsBlurEffect(this))
    , m_spinner(new LoadingView)
    , m_blur(0, this)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, 0);
    layout->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    // A scale of 0 or less still gives a spinner one pixel wide.
    const int side = std::max(1, int(std::lround(LoadingView::side * scale)));
    m_spinner->setFixedSize(side, side);
    m_effect->setBlurHints(QGraphicsBlurEffect::QualityHint);
    m_effect->setEnabled(false);
    content->setGraphicsEffect(m_effect);
    connect(&m_blur, &AnimatedValue::changed, this, &LoadingMod::applyBlur);
    // The first state is taken as it is; only changes of it move.
    m_inProgress = inProgress;
    showProgress();
    m_blur.setValue(inProgress ? progressBlurRadius : 0);
    applyBlur();
}

void LoadingMod::applyBlur()
{
    m_effect->setBlurRadius(m_blur.value());
    // At radius 0 the effect is switched off, so the content is drawn directly instead of through
    // the effect.
    m_effect->setEnabled(m_blur.value() > 0);
}

void LoadingMod::showProgress()
{
    if (m_content)
        m_content->setEnabled(!m_inProgress);
    m_spinner->setVisible(m_inProgress);
    // The spinner shares its cell with the content and must be the upper of the two to be seen.
    m_spinner->raise();
}

void LoadingMod::setAnimationClock(const AnimationClock &clock)
{
    m_blur.setClock(clock);
    m_spinner->setAnimationClock(clock);
}

void LoadingMod::setInProgress(bool inProgress)
{
    // Repeating the current state must not start the animation again.
    if (inProgress == m_inProgress)
        return;
    m_inProgress = inProgress;
    showProgress();
    m_blur.animateTo(inProgress ? progressBlurRadius : 0, Animation::linear(1.0));
}

LoadingMod *loadingMod(QWidget *content, bool inProgress, double scale)
{
    return new LoadingMod(content, inProgress, scale);
}

} // namespace MoreUI
