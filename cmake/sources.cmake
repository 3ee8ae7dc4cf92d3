# The host's sources, one list for the Linux and the Windows builds. Code that speaks to one system lives in
# src/platform/ or in a file named for its system: *_posix.cpp (Linux and other POSIX systems), *_win.cpp (Windows),
# *_gtk.cpp (the WebKitGTK window and what only it uses). Each build takes the shared files and those of its own
# system; the window (window_<system>.cpp) goes into the executable only, so that the suites link without it.
if(NOT DEFINED KORVAL_RACINE)
  set(KORVAL_RACINE "${CMAKE_SOURCE_DIR}")
endif()
if(WIN32)
  set(KORVAL_SYSTEME win)
  set(KORVAL_AFFICHAGE win)
else()
  set(KORVAL_SYSTEME posix)
  set(KORVAL_AFFICHAGE gtk)
endif()

file(GLOB KORVAL_CORE_SOURCES CONFIGURE_DEPENDS
     "${KORVAL_RACINE}/src/app/*.cpp" "${KORVAL_RACINE}/src/assets/*.cpp" "${KORVAL_RACINE}/src/bridge/*.cpp"
     "${KORVAL_RACINE}/src/collab/*.cpp" "${KORVAL_RACINE}/src/files/*.cpp"
     "${KORVAL_RACINE}/src/platform/*.cpp" "${KORVAL_RACINE}/src/shell/*.cpp")
list(FILTER KORVAL_CORE_SOURCES EXCLUDE REGEX "_(posix|win|gtk)\\.cpp$")
file(GLOB KORVAL_CORE_SOURCES_SYSTEME CONFIGURE_DEPENDS "${KORVAL_RACINE}/src/*/*_${KORVAL_SYSTEME}.cpp"
     "${KORVAL_RACINE}/src/*/*_${KORVAL_AFFICHAGE}.cpp")
list(REMOVE_DUPLICATES KORVAL_CORE_SOURCES_SYSTEME)
list(FILTER KORVAL_CORE_SOURCES_SYSTEME EXCLUDE REGEX "/window_[a-z]+\\.cpp$")
list(APPEND KORVAL_CORE_SOURCES ${KORVAL_CORE_SOURCES_SYSTEME})

set(KORVAL_FENETRE_SOURCES "${KORVAL_RACINE}/src/main.cpp"
    "${KORVAL_RACINE}/src/shell/window_${KORVAL_AFFICHAGE}.cpp")
