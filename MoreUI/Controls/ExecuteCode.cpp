/*
 * Both public ways of building go through the private constructor, which hides the widget; one
 * then calls the code in place, the other hands it to the main queue.
 */
#include "MoreUI/Controls/ExecuteCode.h"

#include "Vodoziriru/Flow/Task.h"

namespace MoreUI {

ExecuteCode::ExecuteCode(QWidget *parent)
    : QWidget(parent)
{
    setVisible(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ExecuteCode::ExecuteCode(const std::function<void()> &code, QWidget *parent)
    : ExecuteCode(parent)
{
    code();
}

ExecuteCode *ExecuteCode::async(std::function<Vodoziriru::Result<std::monostate>()> code, QWidget *parent)
{
    auto *view = new ExecuteCode(parent);
    Vodoziriru::Task<>::run(std::move(code), Platform::DispatchQueue::main());
    return view;
}

} // namespace MoreUI
