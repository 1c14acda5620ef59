# The Windows install and packages (cpack): a portable zip and an NSIS installer, both holding
# the two programs, the Qt libraries and plugins they load, the MinGW runtime and the README, all
# in one folder. Included from the top CMakeLists.txt after cmake/Install.cmake.

# The library browser is a windowed program: no console opens beside it.
set_target_properties(zelkova PROPERTIES WIN32_EXECUTABLE ON)

# Qt's libraries beside the programs, the platform plugin in platforms/ below them (Qt looks in
# the program's folder), and the compiler's runtime.
install(FILES
    $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::Sql>
    ${ZELKOVA_MINGW_RUNTIME_DLLS}
    DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
# The search index's store.
install(FILES $<TARGET_FILE:Qt6::QSQLiteDriverPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/sqldrivers)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Zelkova)
set(CPACK_PACKAGE_VENDOR "Zelkova developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block library of DWG drawings for CAD draughtsmen")
set(CPACK_PACKAGE_FILE_NAME Zelkova-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Zelkova)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zelkova)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

# The start menu entry opens the library browser.
set(CPACK_PACKAGE_EXECUTABLES zelkova Zelkova)
set(CPACK_NSIS_INSTALLED_ICON_NAME zelkova.exe)
set(CPACK_NSIS_DISPLAY_NAME Zelkova)
set(CPACK_NSIS_PACKAGE_NAME Zelkova)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# zlib rather than NSIS's default lzma: packs in a fraction of the time for an installer a few
# megabytes larger.
set(CPACK_NSIS_COMPRESSOR zlib)
# A 64-bit installer for the 64-bit program: into "Program Files", not "Program Files (x86)", and
# runnable where 32-bit programs are not (a 64-bit Wine without its 32-bit half).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${CMAKE_INSTALL_BINDIR})
# "Open with" for DXF files: the program's own entry, which Explorer offers for the types it
# names, and a file type that .dxf lists among those it may open with; the default program of
# .dxf stays the user's choice. Removed again by the uninstaller.
set(zelkova_classes "Software\\\\Classes")
set(zelkova_open_command "\\\"$INSTDIR\\\\zelkova.exe\\\" \\\"%1\\\"")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
    WriteRegStr SHCTX '${zelkova_classes}\\\\Applications\\\\zelkova.exe' 'FriendlyAppName' 'Zelkova DXF Viewer'
    WriteRegStr SHCTX '${zelkova_classes}\\\\Applications\\\\zelkova.exe\\\\SupportedTypes' '.dxf' ''
    WriteRegStr SHCTX '${zelkova_classes}\\\\Applications\\\\zelkova.exe\\\\shell\\\\open\\\\command' '' '${zelkova_open_command}'
    WriteRegStr SHCTX '${zelkova_classes}\\\\Zelkova.dxf' '' 'DXF drawing'
    WriteRegStr SHCTX '${zelkova_classes}\\\\Zelkova.dxf\\\\shell\\\\open\\\\command' '' '${zelkova_open_command}'
    WriteRegStr SHCTX '${zelkova_classes}\\\\.dxf\\\\OpenWithProgids' 'Zelkova.dxf' ''
")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
    DeleteRegKey SHCTX '${zelkova_classes}\\\\Applications\\\\zelkova.exe'
    DeleteRegKey SHCTX '${zelkova_classes}\\\\Zelkova.dxf'
    DeleteRegValue SHCTX '${zelkova_classes}\\\\.dxf\\\\OpenWithProgids' 'Zelkova.dxf'
")
include(CPack)
