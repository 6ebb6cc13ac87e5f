#pragma once

#include "Tavelune/Settings/MinimalistMenuMetrics.h"

#include "MoreUI/Helpers/MenuPopup.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

class QMenu;

namespace Tavelune {

// A borderless drop-down: its face shows a text on one line, shortened in
// the middle, and a small up-and-down chevron in a faint square, with a
// rounded highlight while the pointer is over it. A click opens a menu that
// `content` fills afresh each time. Its accessible name is its label and face. Desktops here report no
// raised-contrast preference, so the plain opacities apply.
class MinimalistMenu : public QAbstractButton
{
    Q_OBJECT
public:
    MinimalistMenu(std::function<void(QMenu &)> content, std::optional<QString> accessibilityLabel,
        std::optional<QString> accessibilityHint, QWidget *parent = nullptr,
        MinimalistMenuMetrics metrics = MinimalistMenuMetrics());

    void setFaceText(const QString &text);
    QString faceText() const { return text(); }
    // The face text as drawn at the current width.
    QString drawnFaceText() const;
    bool isHovered() const { return m_hovered; }
    // The highlight behind the face (transparent while not hovered) and the chevron square's fill.
    QColor hoverFill() const;
    QColor chevronFill() const;
    // Whether the desktop asks for more contrast; none here does.
    static bool increasedContrast() { return false; }

    // The menu as last opened.
    QMenu &menu() const { return *m_menu; }
    void openMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF chevronRect() const;

    std::function<void(QMenu &)> m_content;
    MinimalistMenuMetrics m_metrics;
    QMenu *m_menu;
    QString m_accessibleLabel;
    bool m_hovered = false;
    MoreUI::PressOrigin m_pressOrigin { *this };
};

// A checkable menu item that calls `action` whenever it is chosen, also when
// it is the checked one already.
QAction *addCheckmarkMenuItem(
    QMenu &menu, const QString &title, bool isSelected, std::function<void()> action);

} // namespace Tavelune
