#include "TestSupport/TestGroup.h"

#include <QApplication>
#include <QByteArray>
#include <QDebug>

#include <algorithm>
#include <memory>
#include <vector>

namespace TestGroup {

namespace {

struct Entry
{
    QByteArray name;
    Application application;
    std::function<int(int, char **)> run;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> registered;
    return registered;
}

} // namespace

int add(const char *name, Application application, std::function<int(int, char **)> run)
{
    entries().push_back({ name, application, std::move(run) });
    return int(entries().size());
}

} // namespace TestGroup

// `<executable> <name> <class>[,<class>...] [Qt Test options]` runs the listed
// classes under the application name <name>: the name an executable of their
// own would have, which the defaults and settings files of a test follow, so
// tests of one executable that run side by side keep apart. Without a class
// list every class runs. One application object serves the classes of a run,
// of the kind the most demanding one needs; each class runs as its own test
// case and the first failure's status is returned after all have run.
int main(int argc, char **argv)
{
    using TestGroup::Application;
    using TestGroup::Entry;
    std::vector<const Entry *> chosen;
    if (argc >= 3 && argv[1][0] != '-' && argv[2][0] != '-') {
        for (const QByteArray &name : QByteArray(argv[2]).split(',')) {
            const auto found = std::find_if(TestGroup::entries().begin(), TestGroup::entries().end(),
                [&](const Entry &entry) { return entry.name == name; });
            if (found == TestGroup::entries().end()) {
                qCritical("No test class %s in %s", name.constData(), argv[0]);
                return 1;
            }
            chosen.push_back(&*found);
        }
        QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    } else {
        for (const Entry &entry : TestGroup::entries())
            chosen.push_back(&entry);
    }

    Application needed = Application::none;
    for (const Entry *entry : chosen)
        needed = std::max(needed, entry->application);
    std::unique_ptr<QCoreApplication> app;
    if (needed == Application::widgets) {
        app = std::make_unique<QApplication>(argc, argv);
        app->setAttribute(Qt::AA_Use96Dpi, true);
    } else if (needed == Application::core)
        app = std::make_unique<QCoreApplication>(argc, argv);
    int status = 0;
    for (const Entry *entry : chosen) {
        const int result = entry->run(argc, argv);
        if (status == 0)
            status = result;
    }
    return status;
}
