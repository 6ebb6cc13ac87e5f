/*
 * Lines up the mini player, the sounds switch and the mute in one row with a separator between
 * neighbours. The drag blocker stays out of the layout: it lies beneath the controls and is
 * resized by hand to fill the strip.
 */
#include "Tavelune/LoFi/LoFiHeaderControls.h"

#include "Tavelune/LoFi/AudioStripSeparator.h"
#include "Tavelune/LoFi/LoFiMiniControls.h"
#include "Tavelune/LoFi/MuteButton.h"
#include "Tavelune/LoFi/SoundsToggleButton.h"
#include "Tavelune/LoFi/WindowDragBlocker.h"
#include "Tavelune/Timer/MainViewModel.h"

#include <QHBoxLayout>

namespace Tavelune {

LoFiHeaderControls::LoFiHeaderControls(MainViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_blocker(new WindowDragBlocker(this))
    , m_mini(new LoFiMiniControls(model.lofiTransport(), this))
    , m_sounds(new SoundsToggleButton(model, this))
    , m_mute(new MuteButton(this))
{
    setObjectName(QStringLiteral("lofiHeaderControls"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Holds the strip at its layout's size hint, so its size follows its controls and cannot be
    // set from outside.
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->addWidget(m_mini, 0, Qt::AlignVCenter);
    row->addWidget(new AudioStripSeparator(this), 0, Qt::AlignVCenter);
    row->addWidget(m_sounds, 0, Qt::AlignVCenter);
    row->addWidget(new AudioStripSeparator(this), 0, Qt::AlignVCenter);
    row->addWidget(m_mute, 0, Qt::AlignVCenter);
    m_blocker->lower();
}

void LoFiHeaderControls::resizeEvent(QResizeEvent *)
{
    m_blocker->setGeometry(rect());
}

} // namespace Tavelune
