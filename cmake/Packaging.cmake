# Packages for users, made by `cpack` in a release build tree: on Windows a zip
# of the program, its companion, the font's licence and a read-me; on Linux a
# Debian package that installs both programs in /usr/bin with a menu entry and
# an icon.
set(CPACK_PACKAGE_NAME zelta-editor)
set(CPACK_PACKAGE_VENDOR "ZELTA")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Settings editor for the ZELTA USB MIDI controller")
# Who answers for the package; the address is the team's to give.
set(ZELTA_MAINTAINER "ZELTA Editor developers <zelta-editor@example.org>"
    CACHE STRING "The Debian package's maintainer, with a contact address")
set(CPACK_PACKAGE_CONTACT "${ZELTA_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(ZELTA_RESOURCES ${PROJECT_SOURCE_DIR}/src/resources)

if(WIN32)
    # The framework lists the icon as a resource for bundles, which Windows has
    # none of: the icon is compiled into the program.
    set_target_properties(zelta_editor PROPERTIES RESOURCE "")
    install(TARGETS zelta_editor zelta_cli RUNTIME DESTINATION .)
    install(FILES ${ZELTA_RESOURCES}/font-LICENSE.txt DESTINATION .)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt DESTINATION . RENAME README.txt)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "ZELTA-Editor-${PROJECT_VERSION}-windows-x64")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
else()
    install(PROGRAMS $<TARGET_FILE:zelta_editor> DESTINATION bin RENAME zelta-editor)
    # Installed under its Debian name, which install(TARGETS) cannot give, the
    # editor is stripped here as the targets are.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/zelta-editor\")
    endif()")
    install(TARGETS zelta_cli RUNTIME DESTINATION bin)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/zelta-editor.desktop DESTINATION share/applications)
    install(FILES ${ZELTA_RESOURCES}/icon.png DESTINATION share/icons/hicolor/256x256/apps
        RENAME zelta-editor.png)
    install(FILES ${ZELTA_RESOURCES}/font-LICENSE.txt DESTINATION share/doc/zelta-editor)
    # The copyright file and the changelog, compressed as Debian keeps them.
    set(ZELTA_DOC ${CMAKE_BINARY_DIR}/packaging)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${ZELTA_DOC}/copyright @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${ZELTA_DOC}/changelog @ONLY)
    file(ARCHIVE_CREATE OUTPUT ${ZELTA_DOC}/changelog.gz PATHS ${ZELTA_DOC}/changelog FORMAT raw
        COMPRESSION GZip)
    install(FILES ${ZELTA_DOC}/copyright ${ZELTA_DOC}/changelog.gz DESTINATION share/doc/zelta-editor)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELTA_MAINTAINER}")
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION sound)
    set(CPACK_PACKAGE_DESCRIPTION
        "Shows a picture of the controller (28 knobs, 6 sliders, a cross fader,\n24 buttons with 24 LEDs); click a control and edit how it speaks MIDI, and\nevery edit goes to the controller at once. Configurations are saved to and\nopened from files; a monitor shows what the controller sends.")
    # The libraries the programs link come from dpkg-shlibdeps; the framework
    # opens those of the X server and its extensions while it runs, and looks
    # for a system font for any text the editor's own typeface does not draw.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1")
    # The framework's file chooser is zenity's where it is installed.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, zenity")
    set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
endif()
include(CPack)
