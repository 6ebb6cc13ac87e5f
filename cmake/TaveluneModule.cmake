# Helpers shared by the module folders.
#
# A module's sources are the .cpp/.h files below its folder, tests/ excepted;
# every tests/tst_*.cpp becomes one Qt Test executable registered with CTest.

# GCC 12 in optimised builds reports moved-from std::expected<T, Error> members
# as "maybe uninitialized" once unity batches inline enough of them; those
# reports are false, and as errors they would stop the release build.
set(TAVELUNE_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers
    $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized>)

function(tavelune_collect_sources out dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
        "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.qrc")
    list(FILTER found EXCLUDE REGEX "/tests/")
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every library is a unity build: a batch of its sources compiles as one
# translation unit, which parses the shared headers once per batch instead of
# once per file. So names in anonymous namespaces and static functions must
# differ between the .cpp files of one module. Turn it off for quicker
# rebuilds of single files while developing.
option(TAVELUNE_UNITY "Build the libraries as unity builds" ON)
set(TAVELUNE_UNITY_BATCH_SIZE 12)
# The test build makes the static libraries shared: every test executable then
# maps one copy of them instead of linking its own, which keeps that build small
# and its links quick. The program's own builds keep them static.
option(TAVELUNE_SHARED_LIBS "Build the static libraries as shared ones" OFF)
if(TAVELUNE_SHARED_LIBS)
    set(TAVELUNE_STATIC SHARED)
else()
    set(TAVELUNE_STATIC STATIC)
endif()
# The precompiled header of a module that names none of its own.
set(TAVELUNE_DEFAULT_PCH <QtCore> <functional> <memory> <optional> <expected> <vector> <map> <chrono>)

# tavelune_add_module(<target> <SHARED|STATIC|MODULE> LIBS <libs...> [PCH <headers...>]
#                     [EXCLUDE <main and/or subfolders>] [NO_UNITY])
# EXCLUDE main leaves out main.cpp; any other name leaves out that subfolder,
# a library of its own. NO_UNITY builds the module file by file, for one whose
# sources do not yet compile together.
function(tavelune_add_module target kind)
    cmake_parse_arguments(M "NO_UNITY" "" "LIBS;PCH;EXCLUDE" ${ARGN})
    tavelune_collect_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
    foreach(excluded IN LISTS M_EXCLUDE)
        if(excluded STREQUAL "main")
            list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
        else()
            list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
        endif()
    endforeach()
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(NOT cpp)
        # A module that has no code yet still names its dependencies.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} INTERFACE ${M_LIBS})
        return()
    endif()
    if(kind STREQUAL "STATIC")
        set(kind ${TAVELUNE_STATIC})
    endif()
    add_library(${target} ${kind} ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_compile_options(${target} PRIVATE ${TAVELUNE_WARNINGS})
    target_link_libraries(${target} PUBLIC ${M_LIBS})
    set(unity ${TAVELUNE_UNITY})
    if(M_NO_UNITY)
        set(unity OFF)
    endif()
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        UNITY_BUILD ${unity}
        UNITY_BUILD_BATCH_SIZE ${TAVELUNE_UNITY_BATCH_SIZE})
    if(unity)
        # In a batch every source but the first counts as an included file, so
        # a class there holding a type of its file's anonymous namespace would warn.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    # A module that compiles as one batch parses its headers once anyway: a
    # precompiled header would only add its own build and a few hundred MB.
    list(LENGTH cpp units)
    if(unity AND units LESS_EQUAL TAVELUNE_UNITY_BATCH_SIZE)
        return()
    endif()
    if(NOT M_PCH)
        set(M_PCH ${TAVELUNE_DEFAULT_PCH})
    endif()
    target_precompile_headers(${target} PRIVATE ${M_PCH})
endfunction()

# Qt Test defines each test's build and source folder, which would give every
# CMake folder a precompiled header of its own; no test reads them (a test finds
# its files through TAVELUNE_FIXTURES or TAVELUNE_SOURCE_ROOT), so they are
# undefined and every test executable shares TestSupport's precompiled header.
set(TAVELUNE_TEST_UNDEFINES -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
set(TAVELUNE_TEST_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/run-test.sh")
# Test files compiled together in one unity batch: they parse the precompiled
# header and emit the inline code they share once, which builds the tests about
# three times as fast. Each file of a batch is wrapped in a namespace of its
# own, so the helpers every test names alike (Fixture, Window, ...) stay apart;
# what the executable's test files include is included once before, at global
# scope (see TestIncludes.cmake), so a file sees more overloads of a name than
# its own includes declare: call the one a test means by its full name.
set(TAVELUNE_TEST_BATCH_SIZE 20)
# What a test file may hold only at global scope, and so what keeps it out of
# a batch: a named namespace it opens (specialisations for QTest or std,
# operators that argument lookup must find next to a type), specialisations of
# other namespaces' templates (Q_DECLARE_METATYPE), macros of its own, and
# X11's headers with their macros (None, Status, Bool...) that would reach the
# files after it. The headers of a test's own folder are included at global
# scope anyway; only their macros count. A file that gains one of these is seen
# by the next configure.
set(TAVELUNE_TEST_MACROS "^[ \t]*#[ \t]*define|#[ \t]*include[ \t]*<X11/")
set(TAVELUNE_TEST_GLOBAL_SCOPE "^namespace[ \t]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*([{]|$)|Q_DECLARE_METATYPE|template[ \t]*<>|${TAVELUNE_TEST_MACROS}")

# Whether the test file `src` holds what only global scope may (see above).
function(tavelune_test_needs_global_scope out src)
    set(${out} ON PARENT_SCOPE)
    file(STRINGS "${src}" found REGEX "${TAVELUNE_TEST_GLOBAL_SCOPE}")
    if(found)
        return()
    endif()
    get_filename_component(folder "${src}" DIRECTORY)
    file(STRINGS "${src}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" header "${line}")
        if(EXISTS "${folder}/${header}")
            file(STRINGS "${folder}/${header}" found REGEX "${TAVELUNE_TEST_MACROS}")
            if(found)
                return()
            endif()
        endif()
    endforeach()
    set(${out} OFF PARENT_SCOPE)
endfunction()

# tavelune_add_tests(<module> LIBS <libs...> [X11 <tst names needing a real X server>]
#                    [SCALED <X11 tst names run once more at twice the pixel ratio>]
#                    [WINDOW_MANAGER <tst names needing a window manager on it>]
#                    [LOCKS <tst name>=<resource> ...] [NO_LEAK_CHECK <tst names>]
#                    [ALONE <tst names>] [GROUPS <group>=<tst name>,<tst name>... ...])
# Every tests/tst_*.cpp is one CTest test, <module>.<tst name>, run in a process
# of its own. The files build into one executable, <module>_tests, in unity
# batches. A file with a main() of its own, or named under ALONE (a test of
# what its process loads, which the libraries the other tests link would
# change), builds into an executable of its own, <module>_<tst name>.
# A group is one CTest test, <module>.<group>, running several test classes
# that share a fixture in one process. Its classes must not need X11, a window
# manager, a lock or a leak-check exception of their own.
function(tavelune_add_tests module)
    tavelune_add_tests_in(${module} "${CMAKE_CURRENT_SOURCE_DIR}" ${ARGN})
endfunction()

# A test executable of the folder `dir` on TestSupport's precompiled header.
function(tavelune_add_test_executable target dir)
    add_executable(${target} ${ARGN})
    target_compile_options(${target} PRIVATE ${TAVELUNE_WARNINGS} ${TAVELUNE_TEST_UNDEFINES})
    target_compile_definitions(${target} PRIVATE
        TAVELUNE_FIXTURES="${dir}/tests/fixtures" TAVELUNE_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE TestSupport ${T_LIBS})
    target_precompile_headers(${target} REUSE_FROM TestPch)
    # Each test includes its own moc output, so the target's moc unit holds at
    # most the tests' headers: loading the precompiled header there would cost
    # seconds for nothing.
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The executable of a folder's test classes, compiled in unity batches.
function(tavelune_add_test_bundle target dir)
    set(sources ${ARGN})
    tavelune_add_test_executable(${target} "${dir}" ${sources})
    target_link_libraries(${target} PRIVATE TestGroupMain)
    if(NOT TAVELUNE_UNITY)
        return()
    endif()
    set(batched)
    foreach(src IN LISTS sources)
        tavelune_test_needs_global_scope(global "${src}")
        if(global)
            set_source_files_properties("${src}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        else()
            list(APPEND batched "${src}")
        endif()
    endforeach()
    set(includes "${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.h")
    add_custom_command(OUTPUT "${target}_includes.stamp" BYPRODUCTS "${includes}"
        COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${includes}" "-DSOURCES=${batched}"
            -P "${PROJECT_SOURCE_DIR}/cmake/TestIncludes.cmake"
        COMMAND "${CMAKE_COMMAND}" -E touch "${target}_includes.stamp"
        DEPENDS ${batched} "${PROJECT_SOURCE_DIR}/cmake/TestIncludes.cmake"
        COMMENT "Listing the includes of ${target}" VERBATIM)
    target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp")
    set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON
        UNITY_BUILD_BATCH_SIZE ${TAVELUNE_TEST_BATCH_SIZE}
        UNITY_BUILD_UNIQUE_ID TAVELUNE_TEST_UNIT
        UNITY_BUILD_CODE_BEFORE_INCLUDE "#include \"${includes}\"\nnamespace TAVELUNE_TEST_UNIT {"
        UNITY_BUILD_CODE_AFTER_INCLUDE "}")
    # The test class of a batch's file lives in that file's namespace.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# The CTest test <module>.<name> running the classes `classes` (a comma-separated
# list) of `target`, with the properties its name is given in tavelune_add_tests.
function(tavelune_register_test module name target classes)
    set(platform offscreen)
    if(name IN_LIST T_X11 OR name IN_LIST T_WINDOW_MANAGER)
        set(platform xcb)
    endif()
    set(command "${TAVELUNE_TEST_LAUNCHER}" $<TARGET_FILE:${target}>)
    if(NOT target STREQUAL "${module}_${name}")
        list(APPEND command "${module}_${name}" "${classes}")
    endif()
    add_test(NAME "${module}.${name}" COMMAND ${command})
    set_tests_properties("${module}.${name}" PROPERTIES
        LABELS "${module}"
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};TAVELUNE_TEST_BINARY_DIR=${CMAKE_CURRENT_BINARY_DIR};XCTestConfigurationFilePath=ctest")
    if(name IN_LIST T_NO_LEAK_CHECK)
        # Qt Multimedia keeps its decoder and loader objects past the end
        # of main(); leak reports there name Qt's memory, not ours.
        set_property(TEST "${module}.${name}" APPEND PROPERTY ENVIRONMENT
            "ASAN_OPTIONS=detect_leaks=0:strict_string_checks=1")
    endif()
    foreach(lock IN LISTS T_LOCKS)
        string(REPLACE "=" ";" pair "${lock}")
        list(GET pair 0 lockTest)
        list(GET pair 1 lockName)
        if(lockTest STREQUAL name)
            set_property(TEST "${module}.${name}" APPEND PROPERTY RESOURCE_LOCK "${lockName}")
        endif()
    endforeach()
    if(platform STREQUAL "xcb")
        # libxkbcommon-x11 copies keymap names with strndup() from buffers
        # that are not NUL-terminated, which strict string checks report.
        set_property(TEST "${module}.${name}" APPEND PROPERTY ENVIRONMENT
            "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=0")
        # Tests on the one X server take turns: a window of one would take
        # the focus and the stacking order another test looks at.
        set_property(TEST "${module}.${name}" APPEND PROPERTY RESOURCE_LOCK x-display)
        if(name IN_LIST T_SCALED)
            add_test(NAME "${module}.${name}.scale2" COMMAND ${command})
            foreach(property LABELS TIMEOUT ENVIRONMENT RESOURCE_LOCK)
                get_test_property("${module}.${name}" ${property} value)
                set_property(TEST "${module}.${name}.scale2" PROPERTY ${property} "${value}")
            endforeach()
            set_property(TEST "${module}.${name}.scale2" APPEND PROPERTY ENVIRONMENT "QT_SCALE_FACTOR=2")
        endif()
    endif()
    if(name IN_LIST T_WINDOW_MANAGER)
        # The launcher runs openbox for this test alone: the other X tests
        # place and grab their windows on a server without one.
        set_property(TEST "${module}.${name}" APPEND PROPERTY ENVIRONMENT "TAVELUNE_WINDOW_MANAGER=1")
    endif()
endfunction()

# The same for the tests/ folder below <dir>, for modules with tests in several folders.
function(tavelune_add_tests_in module dir)
    cmake_parse_arguments(T "" "" "LIBS;X11;SCALED;WINDOW_MANAGER;LOCKS;NO_LEAK_CHECK;ALONE;GROUPS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS "${dir}/tests/tst_*.cpp")
    if(NOT tests)
        return()
    endif()
    set(bundled)
    foreach(src IN LISTS tests)
        get_filename_component(name "${src}" NAME_WE)
        file(STRINGS "${src}" mains REGEX "^QTEST_(GUILESS_|APPLESS_)?MAIN")
        if(NOT mains OR name IN_LIST T_ALONE)
            tavelune_add_test_executable(${module}_${name} "${dir}" "${src}")
            if(mains)
                target_link_libraries(${module}_${name} PRIVATE TestGroupMain)
            endif()
            tavelune_register_test(${module} ${name} ${module}_${name} "")
        else()
            list(APPEND bundled "${src}")
        endif()
    endforeach()
    if(NOT bundled)
        return()
    endif()
    tavelune_add_test_bundle(${module}_tests "${dir}" ${bundled})

    set(grouped)
    foreach(group IN LISTS T_GROUPS)
        string(REPLACE "=" ";" pair "${group}")
        list(GET pair 0 groupName)
        list(GET pair 1 members)
        string(REPLACE "," ";" members "${members}")
        set(classes)
        foreach(member IN LISTS members)
            if("${dir}/tests/${member}.cpp" IN_LIST bundled)
                list(APPEND classes "${member}")
            endif()
        endforeach()
        if(classes)
            list(APPEND grouped ${classes})
            string(REPLACE ";" "," classes "${classes}")
            tavelune_register_test(${module} ${groupName} ${module}_tests "${classes}")
        endif()
    endforeach()
    foreach(src IN LISTS bundled)
        get_filename_component(name "${src}" NAME_WE)
        if(NOT name IN_LIST grouped)
            tavelune_register_test(${module} ${name} ${module}_tests ${name})
        endif()
    endforeach()
endfunction()

# tavelune_install_linked_libraries(<target> <destination>)
# Installs every shared library of this project that <target> links, directly
# or through others, into <destination>: the two framework libraries always,
# and in a build with TAVELUNE_SHARED_LIBS every module as well.
function(tavelune_install_linked_libraries target destination)
    set(pending ${target})
    set(seen)
    set(shared)
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(imported ${current} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(type ${current} TYPE)
        if(type STREQUAL "SHARED_LIBRARY")
            list(APPEND shared ${current})
        endif()
        set(links)
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            if(NOT type STREQUAL "INTERFACE_LIBRARY" OR property STREQUAL "INTERFACE_LINK_LIBRARIES")
                get_target_property(found ${current} ${property})
                if(found)
                    list(APPEND links ${found})
                endif()
            endif()
        endforeach()
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            list(APPEND pending ${link})
        endforeach()
    endwhile()
    if(shared)
        install(TARGETS ${shared} LIBRARY DESTINATION "${destination}")
    endif()
endfunction()
