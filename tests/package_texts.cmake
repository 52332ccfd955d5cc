# Checks of the texts that the Windows package gives its users; run with cmake -P.
#   -DMODE=manual -DTEXT=orfzelk.txt -DPAGE=orfzelk.1
#       the Windows manual text has DOS line ends and the Windows examples, none of the Linux
#       ones, while the page of the other hosts keeps its own
#   -DMODE=package -DCPACK=cpack -DCONFIG=CPackConfig.cmake -DWORK=dir -DNAME=top-folder
#           [-DWINE=wine]
#       makes the ZIP in WORK, unpacks it and checks its texts: DOS line ends on every line of
#       README.txt, LICENSE.txt and orfzelk.txt, and the manual with the Windows examples.
#       With WINE, or on Windows, runs README.txt's commands for the sample in the unpacked folder, with a
#       TEMP folder whose path holds a blank, answering every question with Y
cmake_minimum_required(VERSION 3.25)

set(failures "")
function(fail what)
    set(failures "${failures}  ${what}\n" PARENT_SCOPE)
endfunction()

# Every line of the file ends in CR LF: no LF alone, no CR alone, and none left unended.
function(check_dos_lines file)
    if(NOT EXISTS "${file}")
        fail("${file} is missing")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()
    # Read as text, a file loses its CRs: the bytes tell, two hex digits and a blank each.
    file(READ "${file}" bytes HEX)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
    string(REPLACE "0d 0a " "" rest "${bytes}")
    if(bytes STREQUAL "")
        fail("${file} is empty")
    elseif(rest MATCHES "0a ")
        fail("${file} has a line that ends in LF alone")
    elseif(rest MATCHES "0d ")
        fail("${file} has a CR that ends no line")
    elseif(NOT bytes MATCHES "0d 0a $")
        fail("${file} does not end in CR LF")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# `present` and `absent` are lists of regular expressions.
function(check_words file)
    cmake_parse_arguments(PARSE_ARGV 1 words "" "" "PRESENT;ABSENT")
    file(READ "${file}" text)
    foreach(word IN LISTS words_PRESENT)
        if(NOT text MATCHES "${word}")
            fail("${file} does not hold '${word}'")
        endif()
    endforeach()
    foreach(word IN LISTS words_ABSENT)
        if(text MATCHES "${word}")
            fail("${file} holds '${word}'")
        endif()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The Windows examples: a scheduled task, copies with quoted paths, findstr; none of the Linux
# commands, paths or the crontab.
function(check_windows_manual text)
    check_dos_lines("${text}")
    if(EXISTS "${text}")
        check_words("${text}"
            PRESENT "schtasks /create" "xcopy /e /i examples \"%USERPROFILE%\\\\sample\"" "findstr"
            ABSENT "cp -R" "crontab" "cut -f" "\\$HOME" "/usr/share" "/srv" "~/")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Runs the commands that README.txt gives for the sample, each after a line that names it, in
# `top`, the folder of README.txt. The sample's copy goes to TEMP, which a user name with a blank
# puts in a path with a blank: the commands hold such a path. The dry run comes first, and shows
# the changes that the run after it makes.
function(try_the_sample top)
    file(READ "${top}/README.txt" readme)
    string(REPLACE "\r" "" readme "${readme}")
    string(FIND "${readme}" "\nTrying it on the sample\n" begin)
    string(FIND "${readme}" "\nThe other tools:" end)
    if(begin EQUAL -1 OR end LESS begin)
        fail("README.txt has no section on trying the sample")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()
    math(EXPR length "${end} - ${begin}")
    string(SUBSTRING "${readme}" ${begin} ${length} section)
    string(REGEX MATCHALL "\n  [^\n]+" commands "${section}")
    set(temp "${top}/user name/Temp")
    file(MAKE_DIRECTORY "${temp}")
    set(script "@echo off\r\nset \"TEMP=%CD%\\user name\\Temp\"\r\n")
    set(step 0)
    foreach(command IN LISTS commands)
        string(STRIP "${command}" command)
        math(EXPR step "${step} + 1")
        set(script "${script}echo ORFZELK-STEP ${step}\r\n${command}\r\n")
        if(command MATCHES "--dry-run")
            set(dry_run ${step})
        elseif(command MATCHES "^\"%exe%\"$")
            set(interactive ${step})
        endif()
    endforeach()
    if(NOT DEFINED dry_run OR NOT DEFINED interactive)
        fail("README.txt runs no dry run or no scanner on the sample")
    elseif(interactive LESS dry_run)
        fail("README.txt's dry run comes after the scanner has changed the sample")
    endif()
    file(WRITE "${top}/try-the-sample.bat" "${script}")
    file(WRITE "${top}/answers.txt" "YYYYYYYYYY")
    if(WINE)
        # A command that asks what the answers do not answer (xcopy with a path broken at a
        # blank asks without end under wine) must not hold the test: its programs end with it,
        # and no more than a screenful of what they print is kept.
        find_program(TIMEOUT timeout REQUIRED)
        find_program(HEAD head REQUIRED)
        execute_process(COMMAND "${TIMEOUT}" -k 5 30 "${WINE}" cmd /c try-the-sample.bat
                        COMMAND "${HEAD}" -c 65536
                        WORKING_DIRECTORY "${top}" INPUT_FILE "${top}/answers.txt"
                        RESULTS_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    else()
        execute_process(COMMAND cmd /c try-the-sample.bat
                        WORKING_DIRECTORY "${top}" INPUT_FILE "${top}/answers.txt" TIMEOUT 30
                        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    endif()
    string(SUBSTRING "${out}${err}" 0 4000 shown)
    set(dry_run_out "")
    if(DEFINED dry_run)
        string(FIND "${out}" "ORFZELK-STEP ${dry_run}" from)
        math(EXPR next "${dry_run} + 1")
        string(FIND "${out}" "ORFZELK-STEP ${next}" to)
        if(NOT from EQUAL -1)
            string(SUBSTRING "${out}" ${from} -1 dry_run_out)
            if(NOT to EQUAL -1)
                math(EXPR length "${to} - ${from}")
                string(SUBSTRING "${out}" ${from} ${length} dry_run_out)
            endif()
        endif()
    endif()
    if(NOT dry_run_out MATCHES "\\+\\+\\+ squish.cfg")
        fail("README.txt's dry run shows no change to squish.cfg:\n${shown}")
    endif()
    if(NOT EXISTS "${temp}/orfzelk-sample/squish.bak")
        fail("README.txt's commands left no changed copy of the sample in '${temp}' \
(status ${status}):\n${shown}")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "manual")
    if(NOT EXISTS "${TEXT}")
        message(FATAL_ERROR "${TEXT} is missing: groff is needed to make it")
    endif()
    check_windows_manual("${TEXT}")
    check_words("${PAGE}" PRESENT "cp \\\\-R" "crontab" ABSENT "schtasks")
elseif(MODE STREQUAL "package")
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}/unpacked")
    execute_process(COMMAND "${CPACK}" -G ZIP --config "${CONFIG}" -B "${WORK}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cpack failed (status ${status}):\n${out}${err}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${WORK}/${NAME}.zip"
                    WORKING_DIRECTORY "${WORK}/unpacked" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${WORK}/${NAME}.zip does not unpack (status ${status})")
    endif()
    set(top "${WORK}/unpacked/${NAME}")
    check_dos_lines("${top}/README.txt")
    check_dos_lines("${top}/LICENSE.txt")
    check_windows_manual("${top}/orfzelk.txt")
    if(NOT EXISTS "${top}/orfzelk.exe" OR NOT EXISTS "${top}/examples/squish.cfg")
        fail("the package lacks orfzelk.exe or the sample point")
    endif()
    if(WINE OR CMAKE_HOST_WIN32)
        try_the_sample("${top}")
    endif()
else()
    message(FATAL_ERROR "MODE must be manual or package, not '${MODE}'")
endif()

if(NOT failures STREQUAL "")
    message(FATAL_ERROR "The Windows texts are not as they should be:\n${failures}")
endif()
message(STATUS "The Windows texts are as they should be")
