#pragma once

#include "MoreUI/Controls/FilterLineConfig.h"
#include "MoreUI/Helpers/KeyEventInterceptor.h"

#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/Published.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace MoreUI {

// A one-line filter: a magnifying glass while empty and idle, the filter as
// a dimmed label while set but not edited, a text field while editing, and
// a clear button beside the last two. Return runs `submitAct` and empties
// the filter, Escape and the clear button empty it, Down Arrow goes to
// `onDownArrow`. With autofocus, a printable key typed in the view's window
// while it is the active window and no text input has the focus starts
// editing with that text. Setting `focusRequest` starts editing and the
// view sets it back. The bound values must outlive the view.
class FilterLineView final : public QWidget
{
    Q_OBJECT
public:
    FilterLineView(Vodoziriru::Published<QString> &str, FilterLineConfig config,
        Vodoziriru::Published<bool> &focusRequest, std::function<void()> submitAct,
        std::function<void()> onDownArrow, QWidget *parent = nullptr);

    // What the type-to-filter monitor knows when a key goes down.
    struct KeyContext
    {
        bool autofocus = false;
        bool windowKnown = false;
        bool windowIsActive = false;
        bool isEditing = false;
        bool textInputHasFocus = false; // some other text is being edited
    };
    // Whether the key starts editing with its characters (and is swallowed).
    static bool startsEditing(const KeyContext &context, const KeyboardEvent &event);
    // The editing field's minimum width: 40 less than the maximum, at least 30.
    static double fieldMinimumWidth(double maxWidth);

    bool isEditing() const { return m_isEditing; }
    bool isTypeToFilterInstalled() const { return m_typeToFilter.isInstalled(); }
    QLineEdit *textField() const { return m_field; }
    QLabel *filterLabel() const { return m_label; }
    QAbstractButton *clearButton() const { return m_clear; }
    QAbstractButton *searchButton() const { return m_search; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEditing(bool editing);
    void stopAndClear();
    void refresh();
    void dimTexts();
    void focusField();
    bool typeToFilter(const KeyboardEvent &event);

    Vodoziriru::Published<QString> &m_str;
    FilterLineConfig m_config;
    std::function<void()> m_submitAct;
    std::function<void()> m_onDownArrow;
    bool m_isEditing = false;
    bool m_hover = false;
    QPointer<QWidget> m_window;
    QLineEdit *m_field;
    QLabel *m_label;
    QAbstractButton *m_clear;
    QAbstractButton *m_search;
    KeyEventInterceptor m_typeToFilter;
    std::vector<std::shared_ptr<Vodoziriru::Flow::Cancellable>> m_subscriptions;
};

} // namespace MoreUI
