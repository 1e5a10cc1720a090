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
# What software centres list (AppStream).
install(FILES ${PROJECT_SOURCE_DIR}/data/metainfo/org.zorvane.zorvanetext.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Manual pages and the changelog are installed compressed, as Debian keeps them; gzip -n
# leaves the file's name and time out, so that two builds give the same bytes.
find_program(ZV_GZIP gzip REQUIRED)
set(zv_compressed)
foreach(source IN ITEMS man/zorvanetext.1 man/zvdevice.1 man/zvmailmon.1 debian/changelog)
  set(output ${CMAKE_BINARY_DIR}/compressed/${source}.gz)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ZV_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/data/${source} > ${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${source}
    VERBATIM)
  list(APPEND zv_compressed ${output})
endforeach()
add_custom_target(zv_compressed_docs ALL DEPENDS ${zv_compressed})
install(FILES ${CMAKE_BINARY_DIR}/compressed/man/zorvanetext.1.gz ${CMAKE_BINARY_DIR}/compressed/man/zvdevice.1.gz
              ${CMAKE_BINARY_DIR}/compressed/man/zvmailmon.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${CMAKE_BINARY_DIR}/compressed/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvane-text)
if(EXISTS ${PROJECT_SOURCE_DIR}/data/systemd)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/systemd/ DESTINATION lib/systemd/user)
endif()

set(CPACK_PACKAGE_NAME "zorvane-text")
set(CPACK_PACKAGE_VENDOR "Zorvane Text developers")
set(CPACK_PACKAGE_CONTACT "Zorvane Text developers <zorvane-text@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "threaded text-message (SMS) client for keypad phones")
# Extended description lines stay within 80 characters (the packaging tools' limit).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Reads the messages of a message store, groups them into one conversation\n"
    "per contact number, and lets the user read, reply, write, forward and\n"
    "delete them with the keys of a phone. Includes zvdevice, which sets up\n"
    "and drives the program's device folder.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "comm")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found by the library scan: Qt's platform plugin and the fonts the screens use
# (PT Sans Narrow first: the layout is measured in it; DejaVu as the last resort).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-paratype, fonts-dejavu-core, fonts-dejavu-extra")
# Wayland phone shells: the program draws natively through Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
include(CPack)
