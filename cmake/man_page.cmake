# Turns the manual page into what the build and the tests need; run with cmake -P.
#   -DMODE=configure -DSOURCE=page -DOUTPUT=file -DVERSION=v [-DMAINTAINER=who]
#       the page with @ORFZELK_VERSION@, @ORFZELK_DATE@ and @ORFZELK_MAINTAINER@ filled in; the
#       date is today's, or that of SOURCE_DATE_EPOCH when it is set
#   -DMODE=dos -DSOURCE=text -DOUTPUT=file -DVERSION=v
#       a text with @ORFZELK_VERSION@ filled in and DOS line ends, for the Windows package
#   -DMODE=lint -DSOURCE=page [-DGROFF=groff] [-DMANDOC=mandoc]
#       fails when groff (and mandoc, when given) say anything about the page
#   -DMODE=text -DSOURCE=page -DOUTPUT=file -DGROFF=groff
#       the page as plain ASCII text with DOS line ends, for the Windows package
#   -DMODE=gzip -DSOURCE=page -DOUTPUT=file -DGZIP=gzip
#       the page compressed as Debian wants it: best compression, no name or time stamp
cmake_minimum_required(VERSION 3.25)

function(require_tool variable name)
    if(NOT ${variable})
        message(FATAL_ERROR "${name} is needed for the manual page and was not found")
    endif()
endfunction()

# Runs a checker and fails on any complaint, whatever its exit status.
function(lint_with label)
    execute_process(COMMAND ${ARGN} "${SOURCE}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
        message(FATAL_ERROR "${label} finds problems in ${SOURCE} (status ${status}):\n${out}${err}")
    endif()
    message(STATUS "${label}: no problems")
endfunction()

if(MODE STREQUAL "configure")
    string(TIMESTAMP ORFZELK_DATE "%Y-%m-%d" UTC)
    set(ORFZELK_VERSION "${VERSION}")
    set(ORFZELK_MAINTAINER "${MAINTAINER}")
    configure_file("${SOURCE}" "${OUTPUT}" @ONLY)
elseif(MODE STREQUAL "dos")
    set(ORFZELK_VERSION "${VERSION}")
    file(READ "${SOURCE}" text)
    string(CONFIGURE "${text}" text @ONLY)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${OUTPUT}" "${text}")
elseif(MODE STREQUAL "lint")
    require_tool(GROFF groff)
    lint_with("groff -man -ww -z" "${GROFF}" -man -ww -z)
    if(MANDOC)
        lint_with("mandoc -T lint" "${MANDOC}" -T lint -W warning)
    else()
        message(STATUS "mandoc is not installed; only groff checked the page")
    endif()
elseif(MODE STREQUAL "text")
    require_tool(GROFF groff)
    # -c -b -o -u: no escape sequences, no overstriking: text that any editor shows as it is.
    execute_process(COMMAND "${GROFF}" -man -Tascii -P-c -P-b -P-o -P-u "${SOURCE}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT err STREQUAL "")
        message(FATAL_ERROR "groff could not format ${SOURCE} (status ${status}):\n${err}")
    endif()
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${OUTPUT}" "${text}")
elseif(MODE STREQUAL "gzip")
    require_tool(GZIP gzip)
    execute_process(COMMAND "${GZIP}" -9 -n -c "${SOURCE}"
                    OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(REMOVE "${OUTPUT}")
        message(FATAL_ERROR "gzip failed on ${SOURCE} (status ${status})")
    endif()
else()
    message(FATAL_ERROR "MODE must be configure, dos, lint, text or gzip, not '${MODE}'")
endif()
