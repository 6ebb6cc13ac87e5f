#pragma once

#include <QImage>
#include <QWidget>

namespace MoreUI {

// Covers a view while a sheet is shown: the view blurred by 3 points under a
// dimming layer (grey at 0.1575 in the dark scheme, black at 0.075 in the light).
class SheetBackdrop final : public QWidget
{
    Q_OBJECT
public:
    explicit SheetBackdrop(QWidget *covered);

    void cover(); // shows it over a fresh picture of the view
    void uncover();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takePicture();

    QImage m_blurred;
};

} // namespace MoreUI
