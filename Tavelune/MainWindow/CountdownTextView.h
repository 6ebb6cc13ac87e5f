#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

namespace Tavelune {

class MainViewModel;

// The main panel's countdown as plain digits, coloured by the mode: focus,
// break, paused or over time. Space starts and pauses; dragging moves the
// panel. Repaints only when the shown text or colour changes.
class CountdownTextView final : public QWidget
{
    Q_OBJECT
public:
    explicit CountdownTextView(MainViewModel &model, QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 280, 120 }; }
    const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void refresh();
    QColor colour() const;

    MainViewModel &m_model;
    QString m_text;
    QColor m_colour;
    QPoint m_dragOffset;
};

} // namespace Tavelune
