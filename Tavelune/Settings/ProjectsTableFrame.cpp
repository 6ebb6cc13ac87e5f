/*
 * Stacks two children of the same size: the table below and a transparent overlay above it. The
 * table is never clipped; the overlay paints over its square corners to make them look round, then
 * draws the border and, when switched on, the empty text. The overlay reads that switch from the
 * frame each time it paints, so changing it only needs a repaint.
 */
#include "Tavelune/Settings/ProjectsTableFrame.h"

#include "Tavelune/Settings/SettingsFonts.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

namespace {

// Drawn over the table: the window colour outside the rounded corners, the
// border, and the empty-state text.
class FrameOverlay final : public QWidget
{
public:
    explicit FrameOverlay(const ProjectsTableFrame &frame, QWidget *parent)
        : QWidget(parent)
        , m_frame(frame)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = ProjectsTableFrame::cornerRadius;
        QPainterPath inside;
        inside.addRoundedRect(QRectF(rect()), r, r);
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        // Only the four corner pieces between the rectangle and the rounded shape are filled; the
        // table shows through the rest.
        painter.fillPath(outside.subtracted(inside), m_frame.palette().window());
        const bool dark = MoreUI::colorScheme(this) == MoreUI::ColorScheme::dark;
        painter.setPen(QPen(MoreUI::SystemColors::separator(dark), 1));
        // A 1-wide line is centred on its path, so half a unit of inset keeps it whole: at width
        // 100 it runs from 0.5 to 99.5. The radius shrinks equally to 9.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5, r - 0.5);
        if (!m_frame.emptyTextShown())
            return;
        painter.setFont(SettingsFonts::body());
        painter.setPen(MoreUI::SystemColors::secondaryLabel(dark));
        painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextWordWrap,
            MoreUI::localized(QStringLiteral("prefs_projects_empty")));
    }

private:
    const ProjectsTableFrame &m_frame;
};

} // namespace

ProjectsTableFrame::ProjectsTableFrame(QWidget *table, QWidget *parent)
    : QWidget(parent)
    , m_table(table)
    , m_overlay(new FrameOverlay(*this, this))
{
    // The overlay became a child first, so the table now lies above it until raise() puts the
    // overlay back on top.
    m_table->setParent(this);
    m_overlay->raise();
}

void ProjectsTableFrame::setEmptyTextShown(bool shown)
{
    if (shown == m_empty)
        return;
    m_empty = shown;
    m_overlay->update();
}

void ProjectsTableFrame::resizeEvent(QResizeEvent *)
{
    m_table->setGeometry(rect());
    m_overlay->setGeometry(rect());
}

} // namespace Tavelune
