#pragma once

#include <QAbstractButton>

namespace Tavelune {

// A button that is only its text, in blue, drawn at half opacity while it is
// pressed: no background, no padding, no hover look.
class TextButton final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TextButton(const QString &text, QWidget *parent = nullptr);

    // The text's opacity now.
    double textOpacity() const { return isDown() ? 0.5 : 1.0; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Tavelune
