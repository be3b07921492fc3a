# SPDX-License-Identifier: MIT
# The Debian package, built by CPack (`make package`, scripts/build-package): everything that
# `cmake --install` puts in place under /usr, plus the package's own documents in
# /usr/share/doc/ifstatementquiz: the copyright file, the project's changelog (changelog.gz) and
# the package's changelog (changelog.Debian.gz). Its Depends are what dpkg-shlibdeps finds in the
# program, plus what Qt loads at run time and dpkg-shlibdeps cannot see.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)

set(PACKAGE_NAME ifstatementquiz)
set(PACKAGE_RELEASE 1)
set(PACKAGE_VERSION ${PROJECT_VERSION}-${PACKAGE_RELEASE})
# Who builds the package, as Debian's own tools take it: DEBFULLNAME and DEBEMAIL.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    set(maintainer "${PUBLISHER} <ifstatementquiz@users.noreply.github.com>")
endif()
set(PACKAGE_MAINTAINER "${maintainer}" CACHE STRING "The package's Maintainer: Name <address>")
# The time of the build, or SOURCE_DATE_EPOCH's when it is set, for builds that are reproducible.
string(TIMESTAMP PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(package_documents ${PROJECT_BINARY_DIR}/package)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
               ${package_documents}/changelog.Debian @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${package_documents}/changelog COPYONLY)
add_gzip_target(package_changelogs
    ${package_documents}/changelog ${package_documents}/changelog.Debian)
# Only the package carries them: `make install` leaves them out.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${package_documents}/changelog.gz ${package_documents}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PACKAGE_NAME}
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
# The default installation and then the package's documents, as one package.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)

set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${PUBLISHER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is the project's description.
set(CPACK_PACKAGE_DESCRIPTION
    "A quiz for pupils learning to program. It shows a question in words, such
as 'If iAge is greater than 57', and the pupil types the matching condition,
'iAge > 57'. Each answer is assessed at once, and after the last question a
result report lists every answer with its assessment, and the score. The
report can be printed on the system's default printer.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package that holds the CUPS client library the program opens (libcups.so.2) on the release
# that builds the package: libcups2 on Debian 12, libcups2t64 on 13.
find_library(CUPS_RUNTIME_LIBRARY libcups.so.2 REQUIRED)
file(REAL_PATH ${CUPS_RUNTIME_LIBRARY} cups_runtime_library)
execute_process(COMMAND dpkg-query --search ${cups_runtime_library}
                OUTPUT_VARIABLE cups_owner COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE ":.*" "" cups_package "${cups_owner}")
# Loaded at run time, where dpkg-shlibdeps cannot see them: the CUPS client library, which the
# program opens when the pupil prints; a sans-serif font, and a font with the symbols (U+2400 on)
# that stand for control characters typed into an answer. The window icon is drawn from PNGs,
# which need no plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${cups_package}, fonts-dejavu-core, fonts-unifont")
include(CPack)
