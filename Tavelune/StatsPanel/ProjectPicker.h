#pragma once

#include "MoreUI/Helpers/MenuPopup.h"
#include "MoreUI/Painting/AnimatedValue.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QAbstractButton>
#include <QPointer>

class QMenu;

namespace Tavelune {

class ProjectsModel;

// The footer's small menu button naming the project the timer records into:
// its colour dot, its title (cut at 114 points) and a chevron. Its menu
// chooses Free Flow or an active project (a running session moves with the
// choice), creates a project in a popover below the button, or opens the
// projects settings. Main thread.
class ProjectPicker final : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int settingsProjectsTab = 4;
    static constexpr double titleMaxWidth = 114;

    ProjectPicker(ProjectsModel &projects, QWidget *parent = nullptr,
        const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());

    // The current project's title, Free Flow's when there is none or it is gone.
    QString currentTitle() const;
    QColor currentDotColor() const;
    bool isCreating() const { return m_createPopover && m_createPopover->isVisible(); }
    MoreUI::PopoverWindow *createPopover() const { return m_createPopover; }
    bool isHovering() const { return m_hovering; }
    double backgroundOpacity() const { return m_background.value(); }

    // The menu as the button opens it; it deletes itself when closed.
    QMenu *makeMenu();
    // Opens the create popover on the next turn.
    void beginCreating();
    void createProject(const QString &title, const QString &colorHex);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void openMenu();
    void openCreatePopover();
    void setHovering(bool hovering);
    void refresh();
    void tellAccessibleName(); // the caption and the current title
    double titleWidth() const;

    ProjectsModel &m_projects;
    const MoreUI::AnimationClock &m_clock;
    bool m_hovering = false;
    MoreUI::AnimatedValue m_background;
    QPointer<MoreUI::PopoverWindow> m_createPopover;
    QPointer<QMenu> m_menu;
    MoreUI::PressOrigin m_pressOrigin { *this };
};

} // namespace Tavelune
