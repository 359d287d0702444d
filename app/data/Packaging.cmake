# Debian package of the program, built with CPack (tools/package.sh). The package holds the
# install component "Application" (see app/data/CMakeLists.txt) and nothing else, so build tools
# and test programs never end up in it. Included at the end of the top-level CMakeLists.txt.

set(CPACK_PACKAGE_NAME "sampling-theorem")
set(CPACK_PACKAGE_VENDOR "${ZOL_DEVELOPER_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Sampling Theorem maintainers <sampling-theorem@varno.org>" CACHE STRING
    "Maintainer written into the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching program that shows what sampling does to a signal")
# Wrapped as Debian wants the long description; CPack indents each line.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A student picks one of five test signals (Sine, 3-Term Sine, Sawtooth, Sinc,"
    "Chirp) and a sampling period from 1 to 200 ns. Four charts show the signal,"
    "its power spectrum, the signal sampled and held at each sampling instant, and"
    "the power spectrum of the sampled signal; every change recomputes all four,"
    "so aliasing shows as it happens."
    ""
    "Pictures and CSV data of a run can be made from the command line for"
    "teaching material. The user interface is in English and German.")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Application;/")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZOL_HOMEPAGE_URL}")
# The shared libraries (Qt 6, the C++ runtime) are found by dpkg-shlibdeps; the fonts the
# window's layout is measured with are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")

include(CPack)
