/*
 * Declares a square, fixed-size widget whose looping animation is started and stopped by its own
 * show and hide events, so callers control it by visibility alone.
 */
#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace LoFiPlayerKit {

// A small circular progress indicator, turning while shown.
class FormSpinner final : public QWidget
{
    Q_OBJECT
public:
    explicit FormSpinner(int diameter, QWidget *parent = nullptr);

    QSize sizeHint() const override { return { m_diameter, m_diameter }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QVariantAnimation m_turn;
};

} // namespace LoFiPlayerKit
