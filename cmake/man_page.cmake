# Turns the manual page into what the build and the tests need; run with cmake -P.
#   -DMODE=configure -DSOURCE=page -DOUTPUT=file -DVERSION=v [-DMAINTAINER=who] [-DSECTIONS=file]
#       the page with @ORFZELK_VERSION@, @ORFZELK_DATE@ and @ORFZELK_MAINTAINER@ filled in; the
#       date is today's, or that of SOURCE_DATE_EPOCH when it is set. Each section (.SH) of
#       SECTIONS takes the place of the page's section of the same heading: the Windows
#       package's own examples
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

# Where the section whose heading line is `head` begins in `page`, and where the next one begins
# (or the page ends).
function(find_section page head begin_var end_var)
    string(FIND "\n${page}" "\n${head}\n" begin)
    if(begin EQUAL -1)
        message(FATAL_ERROR "${SOURCE} has no section '${head}' for ${SECTIONS} to replace")
    endif()
    string(LENGTH "${head}" head_length)
    math(EXPR body "${begin} + ${head_length}")
    string(SUBSTRING "${page}" ${body} -1 rest)
    string(FIND "${rest}" "\n.SH " next)
    if(next EQUAL -1)
        string(LENGTH "${page}" end)
    else()
        math(EXPR end "${body} + ${next} + 1")
    endif()
    set(${begin_var} ${begin} PARENT_SCOPE)
    set(${end_var} ${end} PARENT_SCOPE)
endfunction()

# The page with every section of the file `sections` in place of its own of the same heading;
# what comes before the file's first section (its comment) is left out.
function(replace_sections page_var sections_file)
    set(page "${${page_var}}")
    file(READ "${sections_file}" sections)
    string(FIND "\n${sections}" "\n.SH " start)
    if(start EQUAL -1)
        message(FATAL_ERROR "${sections_file} holds no section")
    endif()
    string(SUBSTRING "${sections}" ${start} -1 sections)
    while(NOT sections STREQUAL "")
        string(FIND "${sections}" "\n" head_end)
        string(SUBSTRING "${sections}" 0 ${head_end} head)
        string(SUBSTRING "${sections}" ${head_end} -1 rest)
        string(FIND "${rest}" "\n.SH " next)
        if(next EQUAL -1)
            set(section "${sections}")
            set(sections "")
        else()
            math(EXPR length "${head_end} + ${next} + 1")
            string(SUBSTRING "${sections}" 0 ${length} section)
            string(SUBSTRING "${sections}" ${length} -1 sections)
        endif()
        find_section("${page}" "${head}" begin end)
        string(SUBSTRING "${page}" 0 ${begin} before)
        string(SUBSTRING "${page}" ${end} -1 after)
        set(page "${before}${section}${after}")
    endwhile()
    set(${page_var} "${page}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "configure")
    string(TIMESTAMP ORFZELK_DATE "%Y-%m-%d" UTC)
    set(ORFZELK_VERSION "${VERSION}")
    set(ORFZELK_MAINTAINER "${MAINTAINER}")
    if(SECTIONS)
        file(READ "${SOURCE}" page)
        replace_sections(page "${SECTIONS}")
        string(CONFIGURE "${page}" page @ONLY)
        file(WRITE "${OUTPUT}" "${page}")
    else()
        configure_file("${SOURCE}" "${OUTPUT}" @ONLY)
    endif()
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
