# Installing the programs like other desktop programs (`cmake --install`), and the Debian package
# made from the same rules (`cpack`). Included from the top CMakeLists.txt after every target.
include(GNUInstallDirs)

set(ZELKOVA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS zelkova-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(BUILD_GUI AND TARGET zelkova)
    install(TARGETS zelkova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(BUILD_GUI AND TARGET zelkova AND UNIX AND NOT APPLE)
    # The library browser, shown in the desktop's menu, and the viewer, which the file manager
    # offers for DXF files ("Open with").
    install(FILES
        ${ZELKOVA_PACKAGING_DIR}/zelkova.desktop
        ${ZELKOVA_PACKAGING_DIR}/zelkova-viewer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${ZELKOVA_PACKAGING_DIR}/icons/zelkova.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 32 48 64 128 256)
        install(FILES ${ZELKOVA_PACKAGING_DIR}/icons/zelkova-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME zelkova.png)
    endforeach()
endif()

if(WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelkova)
endif()

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

# The Debian package. Its dependencies are the packages that hold the libraries the installed
# programs link (found by dpkg-shlibdeps, from dpkg-dev), and the fonts the drawings' texts are
# written in, which no program links.
set(ZELKOVA_DEB_MAINTAINER "Zelkova developers <zelkova@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelkova)
set(CPACK_PACKAGE_VENDOR "Zelkova developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block library of DWG drawings for CAD draughtsmen")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelkova turns folders of DWG drawings into a visual block library: it shows the preview\n"
    "pictures stored in the drawings, inserts a drawing into a running CAD program with a\n"
    "double-click, and views DXF drawings. zelkova-cli uses the same core without a window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT ${ZELKOVA_DEB_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZELKOVA_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The search index reads and writes SQLite through Qt Sql, whose driver is a plug-in: no
# library the programs link names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, libqt6sql6-sqlite")
include(CPack)
