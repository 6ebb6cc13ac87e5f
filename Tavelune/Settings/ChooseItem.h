#pragma once

#include "MoreUI/Controls/ChoiceButton.h"

#include <functional>

namespace Tavelune {

// A picture tile with a caption under it, one of a row of choices. The
// caller says whether it shows the current choice (an accent outline round
// the picture) and what a click does; a click on the chosen tile still calls
// it. Slightly dimmed until the pointer is over it. A caption wider than the
// picture widens the tile.
class ChooseItem final : public MoreUI::ChoiceButton
{
    Q_OBJECT
public:
    static constexpr QSize pictureSize { 71, 45 };

    // `name`: an image of the program's assets; `text` already translated.
    ChooseItem(const QString &name, const QString &text, bool isChoosen, std::function<void()> onClick,
        QWidget *parent = nullptr);

    void setChoosen(bool choosen);
    bool isChoosen() const { return isChecked(); }
    bool isHovering() const { return m_hovering; }
    double drawnOpacity() const { return m_hovering ? 1.0 : 0.9; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect pictureRect() const;

    QString m_name;
    std::function<void()> m_onClick;
    bool m_hovering = false;
};

} // namespace Tavelune
