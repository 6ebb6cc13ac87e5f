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
# undefined and every test executable shares TestSupport's two.
set(TAVELUNE_TEST_UNDEFINES -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
set(TAVELUNE_TEST_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/run-test.sh")

# tavelune_add_tests(<module> LIBS <libs...> [X11 <tst names needing a real X server>]
#                    [SCALED <X11 tst names run once more at twice the pixel ratio>]
#                    [WINDOW_MANAGER <tst names needing a window manager on it>]
#                    [LOCKS <tst name>=<resource> ...] [NO_LEAK_CHECK <tst names>]
#                    [GROUPS <group>=<tst name>,<tst name>... ...])
# A group is one executable and one CTest test running several test classes
# that share a fixture: it links and starts once. Its classes must not need
# X11, a window manager, a lock or a leak-check exception of their own.
function(tavelune_add_tests module)
    tavelune_add_tests_in(${module} "${CMAKE_CURRENT_SOURCE_DIR}" ${ARGN})
endfunction()

# One test executable of the folder `dir`, registered with CTest as <module>.<name>,
# on the precompiled header `pch` (TestPch, or TestGroupPch for a group).
function(tavelune_add_test_executable module dir name pch platform)
    set(target "${module}_${name}")
    add_executable(${target} ${ARGN})
    target_compile_options(${target} PRIVATE ${TAVELUNE_WARNINGS})
    target_compile_definitions(${target} PRIVATE
        TAVELUNE_FIXTURES="${dir}/tests/fixtures")
    target_link_libraries(${target} PRIVATE TestSupport ${T_LIBS})
    target_compile_options(${target} PRIVATE ${TAVELUNE_TEST_UNDEFINES})
    target_compile_definitions(${target} PRIVATE TAVELUNE_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
    target_precompile_headers(${target} REUSE_FROM ${pch})
    # Each test includes its own moc output, so the target's moc unit is
    # empty: loading the precompiled header there would cost seconds for nothing.
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    add_test(NAME "${module}.${name}"
             COMMAND "${TAVELUNE_TEST_LAUNCHER}" $<TARGET_FILE:${target}>)
    set_tests_properties("${module}.${name}" PROPERTIES
        LABELS "${module}"
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};TAVELUNE_TEST_BINARY_DIR=${CMAKE_CURRENT_BINARY_DIR};XCTestConfigurationFilePath=ctest")
    set(test_target ${target} PARENT_SCOPE)
endfunction()

# The same for the tests/ folder below <dir>, for modules with tests in several folders.
function(tavelune_add_tests_in module dir)
    cmake_parse_arguments(T "" "" "LIBS;X11;SCALED;WINDOW_MANAGER;LOCKS;NO_LEAK_CHECK;GROUPS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS "${dir}/tests/tst_*.cpp")
    if(NOT tests)
        return()
    endif()
    set(grouped)
    foreach(group IN LISTS T_GROUPS)
        string(REPLACE "=" ";" pair "${group}")
        list(GET pair 0 groupName)
        list(GET pair 1 members)
        string(REPLACE "," ";" members "${members}")
        set(groupSources)
        foreach(member IN LISTS members)
            if(EXISTS "${dir}/tests/${member}.cpp")
                list(APPEND groupSources "${dir}/tests/${member}.cpp")
                list(APPEND grouped "${member}")
            endif()
        endforeach()
        if(groupSources)
            tavelune_add_test_executable(${module} "${dir}" ${groupName} TestGroupPch offscreen ${groupSources})
            target_link_libraries(${test_target} PRIVATE TestGroupMain)
        endif()
    endforeach()

    foreach(src IN LISTS tests)
        get_filename_component(name "${src}" NAME_WE)
        if(name IN_LIST grouped)
            continue()
        endif()
        set(platform offscreen)
        if(name IN_LIST T_X11 OR name IN_LIST T_WINDOW_MANAGER)
            set(platform xcb)
        endif()
        tavelune_add_test_executable(${module} "${dir}" ${name} TestPch ${platform} "${src}")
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
                add_test(NAME "${module}.${name}.scale2" COMMAND "${TAVELUNE_TEST_LAUNCHER}" $<TARGET_FILE:${test_target}>)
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
