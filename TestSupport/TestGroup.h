#pragma once

// Force-included into a test executable that runs several test classes: the
// Qt Test main macros then register their class instead of defining main(),
// and TestGroupMain.cpp runs every registered class in turn.
#include <QTest>

#include <functional>

namespace TestGroup {

enum class Application { none, core, widgets };

int add(Application application, std::function<int(int, char **)> run);

} // namespace TestGroup

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define TAVELUNE_GROUPED_TEST(TestObject, application)                                                       \
    static const int registered_##TestObject = TestGroup::add(application, [](int argc, char **argv) {       \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    });
#define QTEST_MAIN(TestObject) TAVELUNE_GROUPED_TEST(TestObject, TestGroup::Application::widgets)
#define QTEST_GUILESS_MAIN(TestObject) TAVELUNE_GROUPED_TEST(TestObject, TestGroup::Application::core)
#define QTEST_APPLESS_MAIN(TestObject) TAVELUNE_GROUPED_TEST(TestObject, TestGroup::Application::none)
