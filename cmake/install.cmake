# `cmake --install` puts the program folder (the executable, its helper programs, the database templates
# and pictures) in <prefix>/lib/kwpay, a link to the executable in <prefix>/bin, and the menu entry with
# its icon in <prefix>/share. A program folder that can't be written keeps the user's data in the
# user's data folder; see the start-up.
include(GNUInstallDirs)
set(KW_INSTALL_PROGRAM_DIR "lib/kwpay" CACHE STRING "Program folder below the install prefix")
set(KW_PROGRAM_DIR ${KW_INSTALL_PROGRAM_DIR})

install(TARGETS kwpay FirstCheck kw_backuptool RUNTIME DESTINATION ${KW_PROGRAM_DIR})
install(FILES ${CMAKE_BINARY_DIR}/data/dbMain.mdb ${CMAKE_BINARY_DIR}/data/dbTaxList.mdb
        DESTINATION ${KW_PROGRAM_DIR}/DBS)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/program/ DESTINATION ${KW_PROGRAM_DIR})
# The folders the program writes into, for an install whose program folder stays writable.
install(DIRECTORY DESTINATION ${KW_PROGRAM_DIR}/FormIni)
install(DIRECTORY DESTINATION ${KW_PROGRAM_DIR}/log)
install(DIRECTORY DESTINATION ${KW_PROGRAM_DIR}/ExpExcel)

# <prefix>/bin/kwpay links to the program in its folder (the program finds its folder through the link).
install(CODE "
  set(kw_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${kw_bin}\")
  file(RELATIVE_PATH kw_rel \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" \"\${CMAKE_INSTALL_PREFIX}/${KW_PROGRAM_DIR}/kwpay\")
  file(REMOVE \"\${kw_bin}/kwpay\")
  file(CREATE_LINK \"\${kw_rel}\" \"\${kw_bin}/kwpay\" SYMBOLIC)
  message(STATUS \"Installing: \${kw_bin}/kwpay -> \${kw_rel}\")
")

# The menu entry starts the program by the link's full path, so a prefix outside PATH works too.
install(CODE "
  set(KW_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kwpay\")
  configure_file(\"${CMAKE_SOURCE_DIR}/data/desktop/kwpay.desktop.in\" \"${CMAKE_BINARY_DIR}/desktop/kwpay.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/desktop/kwpay.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

# The program's icon, drawn by the program's own picture code, for the icon theme.
set(kw_icon_sizes 16 24 32 48 64 128 256)
set(kw_icon_files)
foreach(s ${kw_icon_sizes})
  list(APPEND kw_icon_files ${CMAKE_BINARY_DIR}/icons/${s}x${s}/apps/kwpay.png)
endforeach()
add_custom_command(OUTPUT ${kw_icon_files}
  COMMAND kw_icon ${CMAKE_BINARY_DIR}/icons ${kw_icon_sizes}
  DEPENDS kw_icon
  COMMENT "Drawing the program icon")
add_custom_target(kw_icons ALL DEPENDS ${kw_icon_files})
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
