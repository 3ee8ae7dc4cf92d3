# The Windows installer KORVAL-Festivo-Pro-<version>-Setup.exe, made with Debian's makensis from
# packaging/windows/korval-festivo.nsi around the executable, its WebView2 loader and the icon built above.
find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis introuvable : lancez bash scripts/windows.sh (paquet Debian « nsis »).")
endif()
set(KORVAL_SETUP "${CMAKE_BINARY_DIR}/KORVAL-Festivo-Pro-${PROJECT_VERSION}-Setup.exe")
set(KORVAL_NSI "${CMAKE_SOURCE_DIR}/packaging/windows/korval-festivo.nsi")
add_custom_command(
  OUTPUT "${KORVAL_SETUP}"
  COMMAND "${MAKENSIS}" -V2 -INPUTCHARSET UTF8 "-DVERSION=${PROJECT_VERSION}"
          "-DEXE_DIR=$<TARGET_FILE_DIR:korval-festivo>" "-DICONE=${KORVAL_ICONE}" "-DSORTIE=${KORVAL_SETUP}"
          "${KORVAL_NSI}"
  DEPENDS korval-festivo "${KORVAL_NSI}" "${KORVAL_ICONE}"
  COMMENT "Programme d'installation Windows (NSIS)"
  VERBATIM)
add_custom_target(installateur ALL DEPENDS "${KORVAL_SETUP}")
