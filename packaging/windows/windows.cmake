# What a Windows user gets: the programs with everything they load, in one folder that starts on a
# Windows with nothing else installed, packed as an NSIS installer and as a zip (cpack).

# Qt's libraries and the plugins the program loads: the platforms (windows for the program,
# offscreen for torvale-pdf), the SQLite driver, the image readers and the native style.
set(TORVALE_QT_LIBRARIES Core Gui Widgets PrintSupport Sql)
foreach(lib IN LISTS TORVALE_QT_LIBRARIES)
  install(FILES $<TARGET_FILE:Qt6::${lib}> DESTINATION .)
endforeach()
foreach(folder platforms sqldrivers imageformats styles)
  install(DIRECTORY ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/${folder} DESTINATION .
    FILES_MATCHING PATTERN "*.dll")
endforeach()

# ICU, which Qt converts code pages with (Windows-1252 for the sheets and lists, those named by
# RTF files), built with Qt by scripts/windows/qt.sh.
file(GLOB TORVALE_ICU_LIBRARIES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}/icu*.dll)
install(FILES ${TORVALE_ICU_LIBRARIES} DESTINATION .)

# The MinGW runtime: the C++ library, the unwinder and the threads library, from the compiler's
# own folders.
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
      message(FATAL_ERROR "The MinGW runtime ${dll} was not found beside ${CMAKE_CXX_COMPILER}")
    endif()
    install(FILES ${found} DESTINATION .)
  endforeach()
endif()

# Qt's own texts in French (file, colour and print dialogs, right-click menus): the translation
# files are the same on every system: Qt's own when it has them, otherwise the host's (Debian's
# qt6-translations-l10n).
if(EXISTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_fr.qm)
  set(translations ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS})
else()
  set(translations /usr/share/qt6/translations)
endif()
set(TORVALE_QT_TRANSLATIONS ${translations} CACHE PATH "Where qtbase_fr.qm is found")
foreach(qm qtbase_fr.qm)
  if(NOT EXISTS ${TORVALE_QT_TRANSLATIONS}/${qm})
    message(FATAL_ERROR "${TORVALE_QT_TRANSLATIONS}/${qm} is missing (Debian package qt6-translations-l10n)")
  endif()
  install(FILES ${TORVALE_QT_TRANSLATIONS}/${qm} DESTINATION translations)
  # The build tree's programs and tests find it beside them too.
  file(COPY ${TORVALE_QT_TRANSLATIONS}/${qm} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations)
endforeach()

# The installer: for the user alone (no administrator rights), in French, with a Start menu entry,
# an uninstaller, and the .fdp files opened by Torvale (packaging/windows/NSIS.template.in).
set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_FILE_NAME "Torvale-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Torvale)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Torvale)
set(CPACK_NSIS_PACKAGE_NAME Torvale)
set(CPACK_NSIS_DISPLAY_NAME Torvale)
set(CPACK_NSIS_UNINSTALL_NAME Desinstaller)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)

# Qt's libraries and the MinGW runtime are built with their symbols; the programs are stripped by
# cpack (CPACK_STRIP_FILES), and these are stripped here, as they are laid into the package.
install(CODE "
  file(GLOB_RECURSE libraries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(library IN LISTS libraries)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${library}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"\${library} could not be stripped\")
    endif()
  endforeach()")
