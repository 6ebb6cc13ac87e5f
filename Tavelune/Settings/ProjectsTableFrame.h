#pragma once

#include <QWidget>

namespace Tavelune {

// Holds the projects table inside a rounded rectangle (radius 10) with a
// 1-point border in the separator colour, and shows a centred text over it
// while there is nothing to list. Clicks pass through the border and the text.
class ProjectsTableFrame final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double cornerRadius = 10;

    ProjectsTableFrame(QWidget *table, QWidget *parent = nullptr);

    void setEmptyTextShown(bool shown);
    bool emptyTextShown() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_table;
    QWidget *m_overlay;
    bool m_empty = false;
};

} // namespace Tavelune
