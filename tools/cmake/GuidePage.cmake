# Makes one user guide page: the Markdown source through cmark-gfm (CommonMark with tables) into
# the page template. The title is the source's first-level heading.
# Variables: CMARK_GFM, SOURCE, TEMPLATE, LANG, OUT.
#   cmake -DCMARK_GFM=... -DSOURCE=user-guide.md -DTEMPLATE=guide-page.html.in -DLANG=en
#         -DOUT=user-guide.html -P GuidePage.cmake

file(STRINGS ${SOURCE} title_lines REGEX "^# ")
if(NOT title_lines)
    message(FATAL_ERROR "${SOURCE} has no title (a first line \"# Title\")")
endif()
list(GET title_lines 0 GUIDE_TITLE)
string(REGEX REPLACE "^# +" "" GUIDE_TITLE "${GUIDE_TITLE}")
string(REPLACE "&" "&amp;" GUIDE_TITLE "${GUIDE_TITLE}")
string(REPLACE "<" "&lt;" GUIDE_TITLE "${GUIDE_TITLE}")
string(REPLACE ">" "&gt;" GUIDE_TITLE "${GUIDE_TITLE}")
set(GUIDE_LANG ${LANG})

execute_process(COMMAND ${CMARK_GFM} --extension table --validate-utf8 --to html ${SOURCE}
                OUTPUT_VARIABLE GUIDE_BODY RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmark-gfm could not convert ${SOURCE} (${rc})")
endif()

# Written beside the output first, so that a failed run never leaves a half-written page.
configure_file(${TEMPLATE} ${OUT}.tmp @ONLY)
file(RENAME ${OUT}.tmp ${OUT})
