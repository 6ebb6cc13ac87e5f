#include "TestSupport/TestGroup.h"

#include <QApplication>

#include <memory>
#include <vector>

namespace TestGroup {

namespace {

struct Entry
{
    Application application;
    std::function<int(int, char **)> run;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> registered;
    return registered;
}

} // namespace

int add(Application application, std::function<int(int, char **)> run)
{
    entries().push_back({ application, std::move(run) });
    return int(entries().size());
}

} // namespace TestGroup

// One application object for all the classes, of the kind the most demanding
// one needs; each class runs as its own test case and the first failure's
// status is returned after all have run.
int main(int argc, char **argv)
{
    using TestGroup::Application;
    Application needed = Application::none;
    for (const auto &entry : TestGroup::entries())
        needed = std::max(needed, entry.application);
    std::unique_ptr<QCoreApplication> app;
    if (needed == Application::widgets) {
        app = std::make_unique<QApplication>(argc, argv);
        app->setAttribute(Qt::AA_Use96Dpi, true);
    } else if (needed == Application::core)
        app = std::make_unique<QCoreApplication>(argc, argv);
    int status = 0;
    for (const auto &entry : TestGroup::entries()) {
        const int result = entry.run(argc, argv);
        if (status == 0)
            status = result;
    }
    return status;
}
