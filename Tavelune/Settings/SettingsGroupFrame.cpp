/*
 * Places a title over a painted rounded frame and leaves the filling to the caller, who adds
 * widgets to the layout from contentLayout(). The title label is created even for an empty text.
 */
#include "Tavelune/Settings/SettingsGroupFrame.h"

#include "Tavelune/Settings/SettingsFonts.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

class RoundedFrame final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.04f);
        QColor edge = palette().color(QPalette::WindowText);
        edge.setAlphaF(0.10f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(edge);
        painter.setBrush(fill);
        // The half-pixel inset keeps the one-pixel outline from being cut off at the edges: a
        // height of 40 is drawn from 0.5 to 39.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

} // namespace

SettingsGroupFrame::SettingsGroupFrame(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
{
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(SettingsFonts::headline());
    auto *frame = new RoundedFrame(this);
    // Installed on the frame and not on this widget, so added content becomes the frame's child
    // and is drawn over its fill.
    m_content = new QVBoxLayout(frame);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    outer->addWidget(m_title);
    outer->addWidget(frame);
}

} // namespace Tavelune
