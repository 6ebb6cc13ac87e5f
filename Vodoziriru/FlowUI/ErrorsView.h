#pragma once

#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/FlowUI/ErrorsViewModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QFrame;

namespace Vodoziriru::FlowUI {

// The banner of a pool's most recent error: "Error: " and the message on one
// red-framed line, a detail popover with the full multi-line text that copies
// itself to the clipboard when clicked, and a "Dismiss" button. Without an
// error the view is hidden.
class ErrorsView : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorsView(std::shared_ptr<ErrorsViewModel> model, QWidget *parent = nullptr);
    ~ErrorsView() override;

    const std::shared_ptr<ErrorsViewModel> &model() const { return m_model; }

    bool isPresented() const { return m_isPresented; }
    void setPresented(bool presented);

    // The one-line error text: the description when shorter than 100
    // characters, else its first 100 characters and "...".
    static QString bannerText(const ErrorsViewModel &model);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void copyDetail();

    std::shared_ptr<ErrorsViewModel> m_model;
    bool m_isPresented = false;
    QPushButton *m_banner;
    QLabel *m_message;
    QPushButton *m_dismiss;
    QFrame *m_popover;
    QPushButton *m_detail;
};

// Pool.errorView: a new view over a new model of the pool's error pool.
ErrorsView *errorView(const Flow::Pool &pool, QWidget *parent = nullptr);

} // namespace Vodoziriru::FlowUI
