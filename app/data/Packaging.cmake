# Debian package of the program, built with CPack (tools/package.sh). The package holds the
# install component "Application" (see app/data/CMakeLists.txt) and the Debian documents of the
# component "DebianDocs" (copyright and changelog), and nothing else, so build tools and test
# programs never end up in it. Included at the end of the top-level CMakeLists.txt.

include(GNUInstallDirs)

# The release's settings are made where the install rules are read (app/).
foreach(var ZOL_DEVELOPER_NAME ZOL_RELEASE_DATE)
    get_directory_property(${var} DIRECTORY ${PROJECT_SOURCE_DIR}/app/data DEFINITION ${var})
    if(NOT ${var})
        message(FATAL_ERROR "${var} is not set: app/data/CMakeLists.txt sets it")
    endif()
endforeach()

set(CPACK_PACKAGE_NAME "sampling-theorem")
set(CPACK_PACKAGE_VENDOR "${ZOL_DEVELOPER_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The maintainer a release names (ReleaseMetadata.cmake). Without one the package names the
# project without an address: it installs, but it is not fit to be published.
if(ZOL_PACKAGE_CONTACT)
    set(CPACK_PACKAGE_CONTACT "${ZOL_PACKAGE_CONTACT}")
else()
    set(CPACK_PACKAGE_CONTACT "${ZOL_DEVELOPER_NAME}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching program that shows what sampling does to a signal")
# Wrapped as Debian wants the long description; CPack indents each line.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A student picks one of five test signals (Sine, 3-Term Sine, Sawtooth, Sinc,"
    "Chirp) and a sampling period from 1 to 200 ns. Four charts show the signal,"
    "its power spectrum, the signal sampled and held at each sampling instant, and"
    "the power spectrum of the sampled signal; every change recomputes all four,"
    "so aliasing shows as it happens."
    ""
    "Pictures, CSV data and the sound of a run can be made from the command line"
    "for teaching material. The user interface is in English and German.")
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Application;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};DebianDocs;/")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
if(ZOL_HOMEPAGE_URL)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZOL_HOMEPAGE_URL}")
endif()
# The shared libraries (Qt 6, the C++ runtime) are found by dpkg-shlibdeps; the fonts the
# window's layout is measured with and the toolkit's own translations (German file dialogues)
# are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n")

# Debian's documents of the package: the copyright file in Debian's machine-readable format
# (the project's licence and the libraries the program links) and the changelog of the release.
set(ZOL_DEBIAN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(ZOL_DEBIAN_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian)
execute_process(COMMAND date -R -u -d "${ZOL_RELEASE_DATE}"
                OUTPUT_VARIABLE ZOL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "date cannot read the release date \"${ZOL_RELEASE_DATE}\"")
endif()
file(CONFIGURE OUTPUT ${ZOL_DEBIAN_CHANGELOG} @ONLY CONTENT
"@CPACK_PACKAGE_NAME@ (@PROJECT_VERSION@-@CPACK_DEBIAN_PACKAGE_RELEASE@) unstable; urgency=medium

  * Release @PROJECT_VERSION@.

 -- @CPACK_PACKAGE_CONTACT@  @ZOL_RELEASE_DATE_RFC2822@
")
# gzip -n: no name or time stamp inside, so that the same text gives the same file.
execute_process(COMMAND gzip -n -9 -c ${ZOL_DEBIAN_CHANGELOG}
                OUTPUT_FILE ${ZOL_DEBIAN_CHANGELOG}.gz RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed (${rc})")
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${ZOL_DEBIAN_CHANGELOG}.gz
        DESTINATION ${ZOL_DEBIAN_DOC_DIR} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        COMPONENT DebianDocs)

include(CPack)
