# Makes the man page: runs the program with --help, fills the template's option list from that
# text with docgen, and writes a compressed copy for installing.
# Variables: PROGRAM, DOCGEN, TEMPLATE, OUT, VERSION, DATE, PKGDATADIR.

# The help text is printed before the toolkit starts; a sanitizer build must not fail here over
# leak reports of the runtime.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{QT_QPA_PLATFORM} "offscreen")
execute_process(COMMAND ${PROGRAM} --help OUTPUT_FILE ${OUT}.help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
endif()
execute_process(COMMAND ${DOCGEN} man ${TEMPLATE} ${OUT}.help ${OUT} VERSION=${VERSION} DATE=${DATE}
                        PKGDATADIR=${PKGDATADIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "docgen could not make the man page (${rc})")
endif()
# gzip -n: no name or time stamp inside, so that the same page gives the same file.
execute_process(COMMAND gzip -n -9 -c ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed (${rc})")
endif()
