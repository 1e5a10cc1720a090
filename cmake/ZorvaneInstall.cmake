# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it
# (`cpack -G DEB` in a build folder). Bitmaps and texts are compiled into the programs,
# so an installed program needs nothing from the source tree.
include(GNUInstallDirs)

install(TARGETS zorvanetext zvdevice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The monitor is started from the program's own folder, so it goes beside it.
if(TARGET zvmailmon)
  install(TARGETS zvmailmon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The installer hooks are loaded by a package installer by path, never linked against.
if(TARGET setupzv)
  install(TARGETS setupzv LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zorvane-text)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/zorvanetext.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
if(EXISTS ${PROJECT_SOURCE_DIR}/data/systemd)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/systemd/ DESTINATION lib/systemd/user)
endif()

set(CPACK_PACKAGE_NAME "zorvane-text")
set(CPACK_PACKAGE_VENDOR "Zorvane Text developers")
set(CPACK_PACKAGE_CONTACT "Zorvane Text developers <zorvane-text@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "threaded text-message (SMS) client for keypad phones")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Reads the messages of a message store, groups them into one conversation per contact\n"
    "number, and lets the user read, reply, write, forward and delete them with the keys of\n"
    "a phone. Includes zvdevice, which sets up and drives the program's device folder.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "comm")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found by the library scan: Qt's platform plugin and the fonts the screens use.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
