# The Windows installer KORVAL-Festivo-Pro-<version>-Setup.exe, made with Debian's makensis from
# packaging/windows/korval-festivo.nsi around the executable, its WebView2 loader and the icon built above.
find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis introuvable : lancez bash scripts/windows.sh (paquet Debian « nsis »).")
endif()
# One notices file for everything compiled or shipped inside: the interface's share comes with its build.
find_program(NODE node)
if(NOT NODE)
  message(FATAL_ERROR "node introuvable : lancez bash scripts/windows.sh.")
endif()
set(KORVAL_AVIS "${CMAKE_BINARY_DIR}/LICENCES-TIERCES.txt")
file(GLOB KORVAL_OUTILS_LICENCES "${CMAKE_SOURCE_DIR}/tools/licences/*.mjs")
add_custom_command(
  OUTPUT "${KORVAL_AVIS}"
  COMMAND "${NODE}" "${CMAKE_SOURCE_DIR}/tools/licences/paquet.mjs" --sortie "${KORVAL_AVIS}"
          --titre "KORVAL Festivo Pro ${PROJECT_VERSION} pour Windows : composants tiers"
          --interface "${KORVAL_DIST_DIR}/licences-tierces.txt" --hote windows --deps "${KORVAL_DEPS_WINDOWS}"
  DEPENDS ${KORVAL_OUTILS_LICENCES} "${KORVAL_DIST_DIR}/licences-tierces.txt" "${KORVAL_DEPS_WINDOWS}/brotli/LICENSE"
          "${CMAKE_SOURCE_DIR}/third_party/webview2/LICENSE.txt" "${CMAKE_SOURCE_DIR}/third_party/webview2/README.md"
  COMMENT "Avis des composants tiers (Windows)"
  VERBATIM)
set(KORVAL_SETUP "${CMAKE_BINARY_DIR}/KORVAL-Festivo-Pro-${PROJECT_VERSION}-Setup.exe")
set(KORVAL_NSI "${CMAKE_SOURCE_DIR}/packaging/windows/korval-festivo.nsi")
add_custom_command(
  OUTPUT "${KORVAL_SETUP}"
  COMMAND "${MAKENSIS}" -V2 -INPUTCHARSET UTF8 "-DVERSION=${PROJECT_VERSION}"
          "-DEXE_DIR=$<TARGET_FILE_DIR:korval-festivo>" "-DICONE=${KORVAL_ICONE}" "-DAVIS=${KORVAL_AVIS}" "-DSORTIE=${KORVAL_SETUP}"
          "${KORVAL_NSI}"
  DEPENDS korval-festivo "${KORVAL_NSI}" "${KORVAL_ICONE}" "${KORVAL_AVIS}"
  COMMENT "Programme d'installation Windows (NSIS)"
  VERBATIM)
add_custom_target(installateur ALL DEPENDS "${KORVAL_SETUP}")
