#pragma once

#include <QWidget>

namespace MoreUI {

// A frameless tool window standing in for a popover panel. It takes the
// keyboard focus when shown and closes at once when another window of the
// program becomes active; when the activation goes elsewhere (another
// program, or nowhere) it only reports resignedActive().
class CustomPopoverWindow final : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `content`, which fills the window at its size hint.
    explicit CustomPopoverWindow(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }

signals:
    void resignedActive();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_content;
};

} // namespace MoreUI
