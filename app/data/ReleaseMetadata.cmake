# What a release says about itself: the AppStream id, the licence, the developer, and the
# addresses of the home page, the published screenshots and the package's maintainer. The
# addresses are settings that are empty until a release names real ones
# (cmake -DZOL_HOMEPAGE_URL=https://... -DZOL_SCREENSHOTS_URL=https://...
#  -DZOL_PACKAGE_CONTACT="Name <address>"); what is empty is left out of the AppStream
# description and the package. Included by app/data/CMakeLists.txt; Packaging.cmake reads the contact.

# Build trees configured before these settings keep the earlier defaults in their cache (told
# apart by their help texts): they take the new defaults.
foreach(var ZOL_APP_ID ZOL_HOMEPAGE_URL ZOL_DEVELOPER_NAME ZOL_PROJECT_LICENSE)
    get_property(help CACHE ${var} PROPERTY HELPSTRING)
    if(help MATCHES "^(AppStream component id|Home page of the program;|Developer named in |SPDX)")
        unset(${var} CACHE)
    endif()
endforeach()

# The AppStream id must be a reverse domain name. One under home.arpa (RFC 8375: names for
# local networks that nobody can register) claims no domain that anyone owns; a release that
# owns a domain may use an id under it, at the price of a new id for software centres.
set(ZOL_APP_ID "arpa.home.SamplingTheorem" CACHE STRING
    "AppStream component id (reverse domain name; the default claims no registered domain)")
set(ZOL_HOMEPAGE_URL "" CACHE STRING "Home page of the program (https://...); empty: none is named")
set(ZOL_SCREENSHOTS_URL "" CACHE STRING
    "Address of the folder where the shipped screenshots are published (https://...), for the \
AppStream description; empty: none is named")
set(ZOL_PACKAGE_CONTACT "" CACHE STRING
    "Maintainer of the Debian package as \"Name <address>\"; empty: tools/package.sh takes \
DEBFULLNAME and DEBEMAIL, or the package names the project without an address")
set(ZOL_DEVELOPER_NAME "The Sampling Theorem project")
set(ZOL_PROJECT_LICENSE "MIT") # LICENSE at the top of the source tree

# Text for an XML element's content.
function(zol_xml_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The optional elements of the AppStream description, each line ending in a line feed.
set(ZOL_METAINFO_OPTIONAL "")
if(ZOL_HOMEPAGE_URL)
    zol_xml_escape(url "${ZOL_HOMEPAGE_URL}")
    string(APPEND ZOL_METAINFO_OPTIONAL "  <url type=\"homepage\">${url}</url>\n")
endif()
if(ZOL_SCREENSHOTS_URL)
    string(REGEX REPLACE "/+$" "" base "${ZOL_SCREENSHOTS_URL}")
    zol_xml_escape(base "${base}")
    string(APPEND ZOL_METAINFO_OPTIONAL
        "  <screenshots>\n"
        "    <screenshot type=\"default\">\n"
        "      <caption>A 4 MHz sine sampled every 200 ns: the sampled spectrum shows the alias "
        "at 1 MHz</caption>\n"
        "      <image type=\"source\" width=\"850\" height=\"616\">${base}/main-window.png</image>\n"
        "    </screenshot>\n"
        "    <screenshot>\n"
        "      <caption>A chirp sampled every 25 ns: the frequencies above 20 MHz fold back"
        "</caption>\n"
        "      <image type=\"source\" width=\"850\" height=\"616\">${base}/chirp-25ns.png</image>\n"
        "    </screenshot>\n"
        "  </screenshots>\n")
endif()
