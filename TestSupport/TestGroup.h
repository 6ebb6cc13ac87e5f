#pragma once

// Precompiled into every test executable: the Qt Test main macros register
// their class instead of defining main(), and TestGroupMain.cpp runs the
// classes it is asked for. A test with a main() of its own does not use them.
#include <QTest>

#include <functional>

namespace TestGroup {

enum class Application { none, core, widgets };

int add(const char *name, Application application, std::function<int(int, char **)> run);

} // namespace TestGroup

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define TAVELUNE_GROUPED_TEST(TestObject, application)                                                       \
    static const int registered_##TestObject                                                                 \
        = TestGroup::add(#TestObject, application, [](int argc, char **argv) {                               \
              TestObject tc;                                                                                 \
              QTEST_SET_MAIN_SOURCE_PATH                                                                     \
              return QTest::qExec(&tc, argc, argv);                                                          \
          });
#define QTEST_MAIN(TestObject) TAVELUNE_GROUPED_TEST(TestObject, TestGroup::Application::widgets)
#define QTEST_GUILESS_MAIN(TestObject) TAVELUNE_GROUPED_TEST(TestObject, TestGroup::Application::core)
#define QTEST_APPLESS_MAIN(TestObject) TAVELUNE_GROUPED_TEST(TestObject, TestGroup::Application::none)
