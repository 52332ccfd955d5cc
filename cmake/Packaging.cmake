# Installation and the Windows package: `cmake --install` puts the program, its manual page, the
# README, the licence and the sample point in place; CPack makes the ZIP archive for Windows.
# The Debian package is built from debian/ with dpkg-buildpackage.
include(GNUInstallDirs)

set(ORFZELK_MAINTAINER "ORFZELK developers <orfzelk@users.noreply.invalid>"
    CACHE STRING "Who answers for the program: the manual page's AUTHORS, the Windows archive's vendor")

set(ORFZELK_MAN_SOURCE ${PROJECT_SOURCE_DIR}/doc/orfzelk.1)
set(ORFZELK_MAN_PAGE ${PROJECT_BINARY_DIR}/orfzelk.1)
set(ORFZELK_MAN_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake)
find_program(ORFZELK_GROFF groff)
find_program(ORFZELK_MANDOC mandoc)

# The page with this build's version and date (SOURCE_DATE_EPOCH, when set, gives the date).
add_custom_command(OUTPUT ${ORFZELK_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -DMODE=configure -DSOURCE=${ORFZELK_MAN_SOURCE}
            -DOUTPUT=${ORFZELK_MAN_PAGE} -DVERSION=${PROJECT_VERSION}
            -DMAINTAINER=${ORFZELK_MAINTAINER} -P ${ORFZELK_MAN_SCRIPT}
    DEPENDS ${ORFZELK_MAN_SOURCE} ${ORFZELK_MAN_SCRIPT}
    COMMENT "Setting the version and date of the manual page" VERBATIM)
add_custom_target(orfzelk_man_page ALL DEPENDS ${ORFZELK_MAN_PAGE})
# Under make, each target that needs the page would run its command, two of them at once in a
# parallel build, one deleting what the other writes: every such target depends on this one, so
# the page is made once, first.

# The Windows package's page is the same with its own examples, and goes into the ZIP as plain
# text with DOS line ends; the tests of other hosts check it too.
set(ORFZELK_WINDOWS_SECTIONS ${PROJECT_SOURCE_DIR}/doc/orfzelk-windows.1)
set(ORFZELK_WINDOWS_MAN_PAGE ${PROJECT_BINARY_DIR}/windows/orfzelk.1)
set(ORFZELK_MAN_TEXT ${PROJECT_BINARY_DIR}/windows/orfzelk.txt)
if(WIN32 OR ORFZELK_BUILD_TESTS)
    add_custom_command(OUTPUT ${ORFZELK_WINDOWS_MAN_PAGE}
        COMMAND ${CMAKE_COMMAND} -DMODE=configure -DSOURCE=${ORFZELK_MAN_SOURCE}
                -DSECTIONS=${ORFZELK_WINDOWS_SECTIONS} -DOUTPUT=${ORFZELK_WINDOWS_MAN_PAGE}
                -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${ORFZELK_MAINTAINER}
                -P ${ORFZELK_MAN_SCRIPT}
        DEPENDS ${ORFZELK_MAN_SOURCE} ${ORFZELK_WINDOWS_SECTIONS} ${ORFZELK_MAN_SCRIPT}
        COMMENT "Setting the Windows examples, version and date of the manual page" VERBATIM)
    add_custom_target(orfzelk_windows_man_page ALL DEPENDS ${ORFZELK_WINDOWS_MAN_PAGE})
    if(ORFZELK_GROFF)
        add_custom_command(OUTPUT ${ORFZELK_MAN_TEXT}
            COMMAND ${CMAKE_COMMAND} -DMODE=text -DSOURCE=${ORFZELK_WINDOWS_MAN_PAGE}
                    -DOUTPUT=${ORFZELK_MAN_TEXT} -DGROFF=${ORFZELK_GROFF} -P ${ORFZELK_MAN_SCRIPT}
            DEPENDS ${ORFZELK_WINDOWS_MAN_PAGE} ${ORFZELK_MAN_SCRIPT}
            COMMENT "Formatting the Windows manual page as plain text" VERBATIM)
        add_custom_target(orfzelk_man_text ALL DEPENDS ${ORFZELK_MAN_TEXT})
        add_dependencies(orfzelk_man_text orfzelk_windows_man_page)
    endif()
endif()

if(WIN32)
    # The archive holds one folder, orfzelk-<version>-win64, with everything at its top: the
    # operator copies orfzelk.exe from it into the point directory.
    if(ORFZELK_GROFF)
        install(FILES ${ORFZELK_MAN_TEXT} DESTINATION .)
    else()
        message(WARNING "groff was not found: the package will have no orfzelk.txt")
    endif()
    # Notepad and type show a text as it is only with DOS line ends: README.txt and LICENSE.txt
    # get them, as orfzelk.txt has.
    set(ORFZELK_WINDOWS_README ${PROJECT_BINARY_DIR}/README.txt)
    add_custom_command(OUTPUT ${ORFZELK_WINDOWS_README}
        COMMAND ${CMAKE_COMMAND} -DMODE=dos -DSOURCE=${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
                -DOUTPUT=${ORFZELK_WINDOWS_README} -DVERSION=${PROJECT_VERSION} -P ${ORFZELK_MAN_SCRIPT}
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${ORFZELK_MAN_SCRIPT}
        COMMENT "Writing README.txt with DOS line ends" VERBATIM)
    add_custom_target(orfzelk_windows_readme ALL DEPENDS ${ORFZELK_WINDOWS_README})
    set(ORFZELK_WINDOWS_LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)
    add_custom_command(OUTPUT ${ORFZELK_WINDOWS_LICENSE}
        COMMAND ${CMAKE_COMMAND} -DMODE=dos -DSOURCE=${PROJECT_SOURCE_DIR}/LICENSE
                -DOUTPUT=${ORFZELK_WINDOWS_LICENSE} -DVERSION=${PROJECT_VERSION} -P ${ORFZELK_MAN_SCRIPT}
        DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${ORFZELK_MAN_SCRIPT}
        COMMENT "Writing LICENSE.txt with DOS line ends" VERBATIM)
    add_custom_target(orfzelk_windows_license ALL DEPENDS ${ORFZELK_WINDOWS_LICENSE})
    install(TARGETS orfzelk RUNTIME DESTINATION .)
    install(FILES ${ORFZELK_WINDOWS_README} ${ORFZELK_WINDOWS_LICENSE} DESTINATION .)
    install(DIRECTORY examples/ DESTINATION examples)
else()
    find_program(ORFZELK_GZIP gzip REQUIRED)
    set(ORFZELK_MAN_GZ ${PROJECT_BINARY_DIR}/orfzelk.1.gz)
    add_custom_command(OUTPUT ${ORFZELK_MAN_GZ}
        COMMAND ${CMAKE_COMMAND} -DMODE=gzip -DSOURCE=${ORFZELK_MAN_PAGE}
                -DOUTPUT=${ORFZELK_MAN_GZ} -DGZIP=${ORFZELK_GZIP} -P ${ORFZELK_MAN_SCRIPT}
        DEPENDS ${ORFZELK_MAN_PAGE} ${ORFZELK_MAN_SCRIPT}
        COMMENT "Compressing the manual page" VERBATIM)
    add_custom_target(orfzelk_man_gz ALL DEPENDS ${ORFZELK_MAN_GZ})
    add_dependencies(orfzelk_man_gz orfzelk_man_page)

    install(TARGETS orfzelk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${ORFZELK_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

if(ORFZELK_BUILD_TESTS)
    add_test(NAME man_page_lint
             COMMAND ${CMAKE_COMMAND} -DMODE=lint -DSOURCE=${ORFZELK_MAN_PAGE}
                     -DGROFF=${ORFZELK_GROFF} -DMANDOC=${ORFZELK_MANDOC} -P ${ORFZELK_MAN_SCRIPT})
    add_test(NAME man_page_lint_windows
             COMMAND ${CMAKE_COMMAND} -DMODE=lint -DSOURCE=${ORFZELK_WINDOWS_MAN_PAGE}
                     -DGROFF=${ORFZELK_GROFF} -DMANDOC=${ORFZELK_MANDOC} -P ${ORFZELK_MAN_SCRIPT})
    set(ORFZELK_PACKAGE_CHECKS ${PROJECT_SOURCE_DIR}/tests/package_texts.cmake)
    add_test(NAME windows_manual_examples
             COMMAND ${CMAKE_COMMAND} -DMODE=manual -DTEXT=${ORFZELK_MAN_TEXT}
                     -DPAGE=${ORFZELK_MAN_PAGE} -P ${ORFZELK_PACKAGE_CHECKS})
    if(WIN32)
        # Under wine, the test also follows README.txt's steps for the sample.
        set(wine "")
        if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
            list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine)
        endif()
        add_test(NAME windows_package_texts
                 COMMAND ${CMAKE_COMMAND} -DMODE=package -DCPACK=${CMAKE_CPACK_COMMAND}
                         -DCONFIG=${PROJECT_BINARY_DIR}/CPackConfig.cmake
                         -DWORK=${PROJECT_BINARY_DIR}/package_test
                         -DNAME=${PROJECT_NAME}-${PROJECT_VERSION}-win64
                         -DWINE=${wine}
                         -P ${ORFZELK_PACKAGE_CHECKS})
        set_tests_properties(windows_package_texts PROPERTIES FIXTURES_REQUIRED wine)
    endif()
endif()

if(WIN32)
    set(CPACK_PACKAGE_NAME orfzelk)
    set(CPACK_PACKAGE_VENDOR ${ORFZELK_MAINTAINER})
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
        "keeps the echomail areas of a Squish and Msged FidoNet point in step")
    set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
    set(CPACK_STRIP_FILES ON)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win64)
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
    # The one top folder of the archive, named as the archive.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    include(CPack)
endif()
