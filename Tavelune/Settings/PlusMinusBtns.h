#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace Tavelune {

// The add and remove pair under the projects table: two flat faces of the
// control colour joined into one small rounded rectangle, "+" on the left and
// an em dash on the right, a short divider between them. It only reports the
// clicks; it never disables a button itself.
class PlusMinusBtns final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int faceWidth = 25;
    static constexpr int faceHeight = 20;
    static constexpr int dividerHeight = 12;
    static constexpr double cornerRadius = 4;

    PlusMinusBtns(
        std::function<void()> actionPlus, std::function<void()> actionMinus, QWidget *parent = nullptr);

    QAbstractButton *plusButton() const { return m_plus; }
    QAbstractButton *minusButton() const { return m_minus; }

    QSize sizeHint() const override { return { 2 * faceWidth + 1, faceHeight }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override; // the divider

private:
    QAbstractButton *m_plus;
    QAbstractButton *m_minus;
};

} // namespace Tavelune
