#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QWidget>

#include <functional>
#include <variant>

namespace MoreUI {

// An invisible view that runs code as a side effect of being built: every
// view made runs its code once. The view is hidden, so a layout gives it no
// room and no spacing.
class ExecuteCode final : public QWidget
{
    Q_OBJECT
public:
    // Runs `code` before the constructor returns.
    explicit ExecuteCode(const std::function<void()> &code, QWidget *parent = nullptr);

    // Starts `code` as a task on the main queue and returns at once; the task
    // is not kept, so nothing waits for it or cancels it, and an error it
    // ends in is dropped.
    static ExecuteCode *async(std::function<Vodoziriru::Result<std::monostate>()> code, QWidget *parent = nullptr);

private:
    explicit ExecuteCode(QWidget *parent);
};

} // namespace MoreUI
