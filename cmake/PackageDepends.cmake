# Run by cpack on the staged package tree before the Debian package is made:
# the binaries lose the sections a package does not ship, and the package
# depends on what dpkg-shlibdeps reads from its binaries, searching the private
# library folder in the tree, then on the packages listed in
# CPACK_DEBIAN_PACKAGE_DEPENDS.
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
set(binaries)
foreach(path IN LISTS staged)
    if(NOT IS_SYMLINK "${stage}/${path}")
        file(READ "${stage}/${path}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            list(APPEND binaries "${path}")
        endif()
    endif()
endforeach()
if(NOT binaries)
    message(FATAL_ERROR "PackageDepends: no binaries under ${stage}")
endif()

# Stripping at install keeps the compiler's and linker's notes (.comment,
# .note), which no one reads at run time; a Debian package leaves them out.
execute_process(COMMAND "${CPACK_TAVELUNE_STRIP}" --remove-section=.comment --remove-section=.note ${binaries}
    WORKING_DIRECTORY "${stage}" RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "PackageDepends: strip failed (${status}): ${errors}")
endif()

set(private)
foreach(dir IN LISTS CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
    list(APPEND private "-l${dir}")
endforeach()
# dpkg-shlibdeps wants a source package's control file in its working folder,
# and a DEBIAN folder to know the package root when it resolves $ORIGIN.
file(MAKE_DIRECTORY "${stage}/debian" "${stage}/DEBIAN")
file(WRITE "${stage}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps ${private} --ignore-missing-info -O ${binaries}
    WORKING_DIRECTORY "${stage}"
    OUTPUT_VARIABLE shlibdeps RESULT_VARIABLE status ERROR_VARIABLE errors
    OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${stage}/debian" "${stage}/DEBIAN")
if(NOT status EQUAL 0 OR NOT shlibdeps MATCHES "^shlibs:Depends=(.+)$")
    message(FATAL_ERROR "PackageDepends: dpkg-shlibdeps failed (${status}): ${errors}")
endif()
if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
endif()
