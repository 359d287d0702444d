# Makes the man page with help2man from the program's --help and --version, with the sections of
# the include file, and writes a compressed copy for installing.
# Variables: HELP2MAN, GZIP, PROGRAM, INCLUDE, OUT, DATE (the release date, YYYY-MM-DD).

# The help text is printed before the toolkit starts; a sanitizer build must not fail here over
# leak reports of the runtime.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{QT_QPA_PLATFORM} "offscreen")
set(ENV{LC_ALL} "C.UTF-8")
set(ENV{LANGUAGE} "en")
# The page carries the release date, not the day of the build.
execute_process(COMMAND date -u -d "${DATE}" +%s OUTPUT_VARIABLE epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "not a date: ${DATE}")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

execute_process(COMMAND ${HELP2MAN} --no-info --section=1 --include=${INCLUDE}
                        --output=${OUT}.tmp ${PROGRAM}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "help2man could not make the man page (${rc}): ${err}")
endif()
file(RENAME ${OUT}.tmp ${OUT})
# gzip -n: no name or time stamp inside, so that the same page gives the same file.
execute_process(COMMAND ${GZIP} -n -9 -c ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed (${rc})")
endif()
