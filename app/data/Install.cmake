# Installed layout of the program, its documentation and its desktop integration:
#   <prefix>/bin/sampling-theorem
#   <prefix>/share/sampling-theorem/     language files, user guide and its pictures
#   <prefix>/share/applications/         desktop entry
#   <prefix>/share/icons/hicolor/        icons (PNG sizes and scalable SVG)
#   <prefix>/share/metainfo/             AppStream description
#   <prefix>/share/man/man1/             man page
# Everything belongs to the install component "Application", which is also what the Debian
# package holds. Included at the end of app/CMakeLists.txt.

include(GNUInstallDirs)

set(ZOL_DATA_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})

# The build-time documentation generator (user guide page, man page options).
add_library(zol_docgen_core STATIC ${ZOL_DATA_SOURCE_DIR}/docgen/DocGen.cpp
                                   ${ZOL_DATA_SOURCE_DIR}/docgen/DocGen.h)
target_include_directories(zol_docgen_core PUBLIC ${ZOL_DATA_SOURCE_DIR}/docgen)
add_executable(zol_docgen ${ZOL_DATA_SOURCE_DIR}/docgen/main.cpp)
target_link_libraries(zol_docgen PRIVATE zol_docgen_core)

if(NOT TARGET sampling-theorem)
    return()
endif()

# AppStream id, licence, developer, and the addresses a release names (empty by default).
include(${ZOL_DATA_SOURCE_DIR}/ReleaseMetadata.cmake)
# Date of the release named by PROJECT_VERSION (kept fixed so that builds are reproducible).
set(ZOL_RELEASE_DATE "2026-12-12")

set(ZOL_PKGDATADIR ${CMAKE_INSTALL_DATADIR}/sampling-theorem)
set(ZOL_DOCS_DIR ${CMAKE_CURRENT_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${ZOL_DOCS_DIR})

# User guide: the README section for teachers and students as a page of its own, with its
# pictures installed beside it.
set(ZOL_GUIDE_HTML ${ZOL_DOCS_DIR}/user-guide.html)
file(GLOB ZOL_SCREENSHOTS CONFIGURE_DEPENDS ${ZOL_DATA_SOURCE_DIR}/screenshots/*.png)
add_custom_command(
    OUTPUT ${ZOL_GUIDE_HTML}
    COMMAND zol_docgen guide ${PROJECT_SOURCE_DIR}/README.md "For teachers and students"
            "Sampling Theorem: user guide" ${ZOL_GUIDE_HTML} app/data/screenshots/=screenshots/
    DEPENDS zol_docgen ${PROJECT_SOURCE_DIR}/README.md
    COMMENT "Making the user guide page"
    VERBATIM)

# Man page: hand-written text around an option list made from the program's --help output.
set(ZOL_MAN_PAGE ${ZOL_DOCS_DIR}/sampling-theorem.1)
add_custom_command(
    OUTPUT ${ZOL_MAN_PAGE} ${ZOL_MAN_PAGE}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:sampling-theorem>
            -DDOCGEN=$<TARGET_FILE:zol_docgen> -DTEMPLATE=${ZOL_DATA_SOURCE_DIR}/sampling-theorem.1.in
            -DOUT=${ZOL_MAN_PAGE} -DVERSION=${PROJECT_VERSION} -DDATE=${ZOL_RELEASE_DATE}
            -DPKGDATADIR=${CMAKE_INSTALL_FULL_DATADIR}/sampling-theorem
            -P ${ZOL_DATA_SOURCE_DIR}/GenerateManPage.cmake
    DEPENDS sampling-theorem zol_docgen ${ZOL_DATA_SOURCE_DIR}/sampling-theorem.1.in
            ${ZOL_DATA_SOURCE_DIR}/GenerateManPage.cmake
    COMMENT "Making the man page from the program's --help text"
    VERBATIM)

set(ZOL_METAINFO ${ZOL_DOCS_DIR}/${ZOL_APP_ID}.metainfo.xml)
configure_file(${ZOL_DATA_SOURCE_DIR}/sampling-theorem.metainfo.xml.in ${ZOL_METAINFO} @ONLY)

add_custom_target(zol_docs ALL DEPENDS ${ZOL_GUIDE_HTML} ${ZOL_MAN_PAGE} ${ZOL_MAN_PAGE}.gz)

install(TARGETS sampling-theorem RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT Application)
# The language files are whatever app/lang/ holds when installing.
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/lang/ DESTINATION ${ZOL_PKGDATADIR}
        COMPONENT Application OPTIONAL FILES_MATCHING PATTERN "*.itl")
install(FILES ${ZOL_GUIDE_HTML} DESTINATION ${ZOL_PKGDATADIR} COMPONENT Application)
install(FILES ${ZOL_SCREENSHOTS} DESTINATION ${ZOL_PKGDATADIR}/screenshots
        COMPONENT Application)
install(FILES ${ZOL_DATA_SOURCE_DIR}/sampling-theorem.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Application)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${ZOL_DATA_SOURCE_DIR}/icons/png/sampling-theorem-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME sampling-theorem.png COMPONENT Application)
endforeach()
install(FILES ${ZOL_DATA_SOURCE_DIR}/icons/sampling-theorem.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Application)
install(FILES ${ZOL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT Application)
install(FILES ${ZOL_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Application)
