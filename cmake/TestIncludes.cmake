# cmake -DOUTPUT=<header> -DSOURCES=<test files> -P TestIncludes.cmake
#
# Writes <header>: every #include of the test files, once each, at global scope.
# A unity batch of tests includes it before each file, which it wraps in a
# namespace of its own: a header first seen inside that namespace would declare
# its names there. Includes relative to a test's folder become absolute paths;
# moc output stays with its test. The header is rewritten only when its text
# changes, so editing a test rebuilds only that test's batch.
cmake_minimum_required(VERSION 3.25)

set(text "// The includes of the test files of one executable.\n#pragma once\n")
set(seen)
foreach(source IN LISTS SOURCES)
    get_filename_component(folder "${source}" DIRECTORY)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(name "${CMAKE_MATCH_2}")
        if(name MATCHES "\\.moc$")
            continue()
        endif()
        if(CMAKE_MATCH_1 STREQUAL "<")
            set(include "#include <${name}>")
        elseif(EXISTS "${folder}/${name}")
            set(include "#include \"${folder}/${name}\"")
        else()
            set(include "#include \"${name}\"")
        endif()
        if(NOT include IN_LIST seen)
            list(APPEND seen "${include}")
            string(APPEND text "${include}\n")
        endif()
    endforeach()
endforeach()
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL text)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
