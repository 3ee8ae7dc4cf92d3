# Host suites of the Windows build: the shared ones that reach the system only through src/platform/, and the
# Windows-only cases of tests/win/.
set(KORVAL_SUITES_WINDOWS
    tests/assets_test.cpp tests/bridge_test.cpp tests/collab_connexion_test.cpp tests/collab_synchronisation_test.cpp
    tests/collab_requete_test.cpp tests/files_regles_test.cpp tests/headless_test.cpp
    tests/platform_ligne_cmd_test.cpp tests/navigation_test.cpp)
file(GLOB KORVAL_SUITES_WIN_SEULEMENT CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/win/*_test.cpp")
list(APPEND KORVAL_SUITES_WINDOWS ${KORVAL_SUITES_WIN_SEULEMENT})
