# The host's sources, one list for the Linux and the Windows builds. Code that speaks to one system lives in
# src/platform/ or in a file named for its system: *_posix.cpp (Linux and other POSIX systems), *_win.cpp (Windows),
# *_gtk.cpp (the WebKitGTK window and what only it uses). Each build takes the shared files and those of its own
# system; the window (window_<system>.cpp) goes into the executable only, so that the suites link without it.
if(WIN32)
  set(KORVAL_SYSTEME win)
  set(KORVAL_AFFICHAGE win)
else()
  set(KORVAL_SYSTEME posix)
  set(KORVAL_AFFICHAGE gtk)
endif()

file(GLOB KORVAL_CORE_SOURCES CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/src/app/*.cpp" "${CMAKE_SOURCE_DIR}/src/assets/*.cpp" "${CMAKE_SOURCE_DIR}/src/bridge/*.cpp"
     "${CMAKE_SOURCE_DIR}/src/collab/*.cpp" "${CMAKE_SOURCE_DIR}/src/files/*.cpp"
     "${CMAKE_SOURCE_DIR}/src/platform/*.cpp" "${CMAKE_SOURCE_DIR}/src/shell/*.cpp")
list(FILTER KORVAL_CORE_SOURCES EXCLUDE REGEX "_(posix|win|gtk)\\.cpp$")
file(GLOB KORVAL_CORE_SOURCES_SYSTEME CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*/*_${KORVAL_SYSTEME}.cpp"
     "${CMAKE_SOURCE_DIR}/src/*/*_${KORVAL_AFFICHAGE}.cpp")
list(REMOVE_DUPLICATES KORVAL_CORE_SOURCES_SYSTEME)
list(FILTER KORVAL_CORE_SOURCES_SYSTEME EXCLUDE REGEX "/window_[a-z]+\\.cpp$")
list(APPEND KORVAL_CORE_SOURCES ${KORVAL_CORE_SOURCES_SYSTEME})

set(KORVAL_FENETRE_SOURCES "${CMAKE_SOURCE_DIR}/src/main.cpp"
    "${CMAKE_SOURCE_DIR}/src/shell/window_${KORVAL_AFFICHAGE}.cpp")
