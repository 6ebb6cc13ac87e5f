/*
 * Paints a one-pixel line at 22% of the theme's text opacity, with six clear pixels on either side
 * in a fixed 13 by 12 widget, and repaints when the theme changes.
 */
#include "Tavelune/LoFi/AudioStripSeparator.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include <QPainter>

namespace Tavelune {

AudioStripSeparator::AudioStripSeparator(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
}

void AudioStripSeparator::paintEvent(QPaintEvent *)
{
    QColor color = ThemeManager::shared().palette().textPrimary;
    color.setAlphaF(color.alphaF() * 0.22);
    QPainter(this).fillRect(QRect(6, 0, 1, 12), color);
}

} // namespace Tavelune
