# The Debian package (scripts/package.sh): what `cmake --install` puts under
# the prefix, packed for /usr. The libraries it needs are read from the
# binaries by dpkg-shlibdeps.
set(TAVELUNE_PACKAGE_MAINTAINER "Tavelune developers <${TAVELUNE_SUPPORT_ADDRESS}>" CACHE STRING
    "Maintainer field of the Debian package")
set(TAVELUNE_PACKAGE_SECTION "utils" CACHE STRING "Section of the Debian package")
set(TAVELUNE_PACKAGE_RELEASE "1" CACHE STRING "Debian revision of the package")

# A Debian package carries its copyright and its changelog, compressed
# without a time stamp, under share/doc.
set(package_doc_dir "${PROJECT_SOURCE_DIR}/Tavelune/Resources/package")
configure_file("${package_doc_dir}/changelog.Debian.in" "${PROJECT_BINARY_DIR}/package/changelog.Debian" @ONLY)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/package/changelog.Debian.gz"
    COMMAND gzip -9nf -k "${PROJECT_BINARY_DIR}/package/changelog.Debian"
    DEPENDS "${PROJECT_BINARY_DIR}/package/changelog.Debian"
    COMMENT "Compressing the package's changelog")
# The manual page, compressed the same way.
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/package/tavelune.1.gz"
    COMMAND gzip -9n -c "${package_doc_dir}/tavelune.1" > "${PROJECT_BINARY_DIR}/package/tavelune.1.gz"
    DEPENDS "${package_doc_dir}/tavelune.1"
    COMMENT "Compressing the manual page")
add_custom_target(package_changelog ALL
    DEPENDS "${PROJECT_BINARY_DIR}/package/changelog.Debian.gz" "${PROJECT_BINARY_DIR}/package/tavelune.1.gz")
add_dependencies(tavelune package_changelog)
install(FILES "${package_doc_dir}/copyright" "${PROJECT_BINARY_DIR}/package/changelog.Debian.gz"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/tavelune")
install(FILES "${PROJECT_BINARY_DIR}/package/tavelune.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
# What lintian is told to leave unreported, with the reason in the file.
install(FILES "${package_doc_dir}/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides"
    RENAME tavelune)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavelune)
set(CPACK_PACKAGE_VENDOR "Tavelune developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pomodoro Timer for Work and Study")
set(CPACK_PACKAGE_DESCRIPTION "Tavelune alternates focus and break countdowns in a small floating window
that stays out of the way, with a live countdown in the tray, ambient sounds
to mix while you work and statistics of your sessions in a local file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${TAVELUNE_PACKAGE_RELEASE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVELUNE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "${TAVELUNE_PACKAGE_SECTION}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAVELUNE_WEBSITE}")
# dpkg-shlibdeps reads the dependencies from the binaries in PackageDepends.cmake,
# not through CPack's own option: CPack adds an ldconfig call to the maintainer
# scripts for any library under usr/lib, and the program's libraries are private,
# found through its run path.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageDepends.cmake")
set(CPACK_TAVELUNE_STRIP "${CMAKE_STRIP}")
# The program's own libraries, which dpkg-shlibdeps finds in the package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CPACK_PACKAGING_INSTALL_PREFIX}/${TAVELUNE_PRIVATE_LIBDIR}")
# The fonts are loaded from these packages at start, and Qt's dialogs and
# standard menus read their Russian and Ukrainian texts from Qt's translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-inter, fonts-jetbrains-mono, qt6-translations-l10n")
include(CPack)
