# Installation and packages: `cmake --install` puts the program, its manual page, the README and
# the sample point in place; CPack makes a Debian package on Linux and a ZIP archive for Windows.
include(GNUInstallDirs)

set(ORFZELK_MAN_PAGE ${PROJECT_SOURCE_DIR}/doc/orfzelk.1)
set(ORFZELK_MAN_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake)
find_program(ORFZELK_GROFF groff)
find_program(ORFZELK_MANDOC mandoc)

if(WIN32)
    # Everything at the top of the archive: the operator copies orfzelk.exe beside the point.
    set(ORFZELK_MAN_TEXT ${PROJECT_BINARY_DIR}/orfzelk.txt)
    if(ORFZELK_GROFF)
        add_custom_command(OUTPUT ${ORFZELK_MAN_TEXT}
            COMMAND ${CMAKE_COMMAND} -DMODE=text -DSOURCE=${ORFZELK_MAN_PAGE}
                    -DOUTPUT=${ORFZELK_MAN_TEXT} -DGROFF=${ORFZELK_GROFF} -P ${ORFZELK_MAN_SCRIPT}
            DEPENDS ${ORFZELK_MAN_PAGE} ${ORFZELK_MAN_SCRIPT}
            COMMENT "Formatting the manual page as plain text" VERBATIM)
        add_custom_target(orfzelk_man_text ALL DEPENDS ${ORFZELK_MAN_TEXT})
        install(FILES ${ORFZELK_MAN_TEXT} DESTINATION .)
    else()
        message(WARNING "groff was not found: the package will have no orfzelk.txt")
    endif()
    install(TARGETS orfzelk RUNTIME DESTINATION .)
    install(FILES README.md DESTINATION .)
    install(DIRECTORY examples/ DESTINATION examples)
else()
    set(ORFZELK_DEB_MAINTAINER "ORFZELK maintainers <maintainers@orfzelk.invalid>"
        CACHE STRING "The Maintainer field of the Debian package")
    find_program(ORFZELK_GZIP gzip REQUIRED)
    set(ORFZELK_MAN_GZ ${PROJECT_BINARY_DIR}/orfzelk.1.gz)
    add_custom_command(OUTPUT ${ORFZELK_MAN_GZ}
        COMMAND ${CMAKE_COMMAND} -DMODE=gzip -DSOURCE=${ORFZELK_MAN_PAGE}
                -DOUTPUT=${ORFZELK_MAN_GZ} -DGZIP=${ORFZELK_GZIP} -P ${ORFZELK_MAN_SCRIPT}
        DEPENDS ${ORFZELK_MAN_PAGE} ${ORFZELK_MAN_SCRIPT}
        COMMENT "Compressing the manual page" VERBATIM)
    add_custom_target(orfzelk_man_page ALL DEPENDS ${ORFZELK_MAN_GZ})

    install(TARGETS orfzelk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${ORFZELK_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
    install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
    # Debian wants a changelog beside the copyright; its entry names this version.
    set(ORFZELK_CHANGELOG ${PROJECT_BINARY_DIR}/changelog)
    set(ORFZELK_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/changelog.gz)
    configure_file(packaging/debian/changelog.in ${ORFZELK_CHANGELOG} @ONLY)
    add_custom_command(OUTPUT ${ORFZELK_CHANGELOG_GZ}
        COMMAND ${CMAKE_COMMAND} -DMODE=gzip -DSOURCE=${ORFZELK_CHANGELOG}
                -DOUTPUT=${ORFZELK_CHANGELOG_GZ} -DGZIP=${ORFZELK_GZIP} -P ${ORFZELK_MAN_SCRIPT}
        DEPENDS ${ORFZELK_CHANGELOG} ${ORFZELK_MAN_SCRIPT}
        COMMENT "Compressing the changelog" VERBATIM)
    add_custom_target(orfzelk_changelog ALL DEPENDS ${ORFZELK_CHANGELOG_GZ})
    install(FILES ${ORFZELK_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(ORFZELK_BUILD_TESTS)
    add_test(NAME man_page_lint
             COMMAND ${CMAKE_COMMAND} -DMODE=lint -DSOURCE=${ORFZELK_MAN_PAGE}
                     -DGROFF=${ORFZELK_GROFF} -DMANDOC=${ORFZELK_MANDOC} -P ${ORFZELK_MAN_SCRIPT})
endif()

set(CPACK_PACKAGE_NAME orfzelk)
set(CPACK_PACKAGE_VENDOR "ORFZELK maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "keeps the echomail areas of a Squish and Msged FidoNet point in step")
# Debian shows the lines as they are: keep them short.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "ORFZELK is an interactive text-console utility for the operator of a FidoNet"
    "node or point that runs the Squish tosser and the Msged editor. It keeps the"
    "echomail area lists of squish.cfg, msged.cfg and mail.bat consistent, and"
    "finds the areas of the homeless messages that the tosser left in the"
    "bad-message base Bad.Sqd, so that a second toss places them."
    ""
    "Five tools: the orphan message scanner, area entry by name, the area"
    "listing, the message limit editor and area removal. Every change of a"
    "control file is backed up first and replaced atomically.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win64)
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORFZELK_DEB_MAINTAINER})
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION net)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
