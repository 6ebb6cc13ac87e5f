/*
 * Stacks an optional title over a painted rounded frame, whose inner layout receives the rows from
 * addRow in call order. That layout has no margins or spacing, so insets and dividers must come
 * from the rows themselves.
 */
#include "Tavelune/Settings/SettingsGroupBox.h"

#include "Tavelune/Settings/SettingsFonts.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

class GroupBoxFrame final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor fill = palette().color(QPalette::WindowText);
        QColor edge = fill;
        fill.setAlphaF(0.04f);
        edge.setAlphaF(0.1f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(fill);
        // Half a pixel in on each side, the pen of width 1 stays inside the widget: at width 100
        // the outline runs from 0.5 to 99.5 and its stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

} // namespace

SettingsGroupBox::SettingsGroupBox(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_box(new GroupBoxFrame(this))
    , m_rows(new QVBoxLayout(m_box))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Without a title, titleLabel() stays null and no gap is left above the frame.
    if (!title.isEmpty()) {
        m_title = new QLabel(title, this);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFont(SettingsFonts::headline());
        m_title->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(m_title);
    }
    layout->addWidget(m_box);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

void SettingsGroupBox::addRow(QWidget *row)
{
    // Adding the row makes it a child of the frame, which then deletes it.
    m_rows->addWidget(row);
}

} // namespace Tavelune
