# SPDX-License-Identifier: MIT
# `cmake --install` (and `make install PREFIX=...`) installs the program as a desktop program:
# the executable in bin/, its menu entry in share/applications/, its icon in the hicolor theme,
# its AppStream metadata in share/metainfo/ and its manual page in share/man/man1/. Every data
# file is named by the application id. Included after every add_subdirectory, so that the
# program's target exists.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)

install(TARGETS IfStatementQuiz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${APPLICATION_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon in the hicolor theme: the SVG for the desktop's menus, and the PNG sizes rendered from
# it, which the program's window icon is drawn from (see data/icons/render-icons).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/data/${APPLICATION_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page carries the version, and is installed compressed.
set(manual_page ${PROJECT_BINARY_DIR}/data/IfStatementQuiz.1)
configure_file(${PROJECT_SOURCE_DIR}/data/IfStatementQuiz.1.in ${manual_page} @ONLY)
add_gzip_target(manual_page ${manual_page})
install(FILES ${manual_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
