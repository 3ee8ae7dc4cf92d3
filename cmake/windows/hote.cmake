# Windows host, cross-built with mingw-w64 (toolchain: cmake/windows/mingw-w64.toolchain.cmake). The same sources
# as on Linux, with the *_win.cpp platform layer and the WebView2 window. Dependencies are installed by
# scripts/windows.sh into KORVAL_DEPS_WINDOWS; the interface and the host-side asset generator come from the Linux
# build (KORVAL_GEN_ASSETS, KORVAL_DIST_DIR), which the script makes first.
set(KORVAL_DEPS_WINDOWS "" CACHE PATH "Folder filled by scripts/windows.sh (Brotli, nlohmann/json)")
set(KORVAL_GEN_ASSETS "" CACHE FILEPATH "korval-gen-assets built for this machine by the Linux build")
if(NOT EXISTS "${KORVAL_DEPS_WINDOWS}/brotli/c/include/brotli/decode.h" OR NOT EXISTS "${KORVAL_GEN_ASSETS}"
   OR NOT EXISTS "${KORVAL_DIST_DIR}/index.html")
  message(FATAL_ERROR "Construction Windows : lancez bash scripts/windows.sh (dépendances, interface et générateur).")
endif()
# The WebView2 SDK files the build uses are kept in the repository (third_party/webview2/README.md).
set(KORVAL_WEBVIEW2 "${CMAKE_SOURCE_DIR}/third_party/webview2")
enable_language(ASM RC)

add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
# The runtime is linked in statically: keep only what is reached, and no symbol table in what users download.
add_compile_options(-ffunction-sections -fdata-sections)
# GCC 12 reports a false -Wrestrict inside libstdc++'s std::string when targeting Windows (GCC bug 105329).
add_compile_options(-Wno-restrict)
add_link_options(-Wl,--gc-sections $<$<CONFIG:Release>:-s>)
# Optimised for size: the executable is what caterers download over slow links, and it carries libstdc++, the
# thread library and the Brotli decoder that Linux shares. The server's throughput under wine is checked by
# bench/collab/wine.sh.
foreach(langue C CXX)
  string(REPLACE "-O3" "-Os" CMAKE_${langue}_FLAGS_RELEASE "${CMAKE_${langue}_FLAGS_RELEASE}")
endforeach()
find_package(Threads REQUIRED)

# ---------------------------------------------------------------- dependencies, built from their sources
file(GLOB KORVAL_BROTLI_SOURCES "${KORVAL_DEPS_WINDOWS}/brotli/c/common/*.c" "${KORVAL_DEPS_WINDOWS}/brotli/c/dec/*.c")
add_library(korval_brotlidec STATIC ${KORVAL_BROTLI_SOURCES})
target_include_directories(korval_brotlidec SYSTEM PUBLIC "${KORVAL_DEPS_WINDOWS}/brotli/c/include")

add_library(korval_json INTERFACE)
target_include_directories(korval_json SYSTEM INTERFACE "${KORVAL_DEPS_WINDOWS}/include")

# ---------------------------------------------------------------- embedded asset table (generated on this machine)
set(KORVAL_TABLE_CPP "${CMAKE_BINARY_DIR}/generated/asset_table_data.cpp")
set(KORVAL_TABLE_ASM "${CMAKE_BINARY_DIR}/generated/asset_blobs.s")
file(GLOB_RECURSE KORVAL_DIST_FILES CONFIGURE_DEPENDS "${KORVAL_DIST_DIR}/*")
add_custom_command(
  OUTPUT "${KORVAL_TABLE_CPP}" "${KORVAL_TABLE_ASM}"
  COMMAND "${KORVAL_GEN_ASSETS}" "${KORVAL_DIST_DIR}" "${KORVAL_TABLE_CPP}" "${CMAKE_BINARY_DIR}/generated/blobs"
          "${KORVAL_TABLE_ASM}"
  DEPENDS "${KORVAL_GEN_ASSETS}" ${KORVAL_DIST_FILES}
  COMMENT "Table des fichiers embarqués (Brotli, Windows)")
add_library(korval_assets_embarques OBJECT "${KORVAL_TABLE_CPP}" "${KORVAL_TABLE_ASM}")
target_include_directories(korval_assets_embarques PRIVATE src)

# ---------------------------------------------------------------- host
include("${CMAKE_SOURCE_DIR}/cmake/sources.cmake")
add_library(korval_core STATIC ${KORVAL_CORE_SOURCES})
target_include_directories(korval_core PUBLIC src "${KORVAL_GENERE}")
target_link_libraries(korval_core PUBLIC korval_json korval_brotlidec Threads::Threads ws2_32 bcrypt crypt32)
target_compile_options(korval_core PRIVATE -Wall -Wextra)

# Icon group of seven images drawn from the logo at build time, and the version resource.
find_program(RSVG_CONVERT rsvg-convert)
find_program(ICOTOOL icotool)
if(NOT RSVG_CONVERT OR NOT ICOTOOL)
  message(FATAL_ERROR "rsvg-convert et icotool introuvables : lancez bash scripts/windows.sh.")
endif()
set(KORVAL_LOGO "${CMAKE_SOURCE_DIR}/interface/public/favicon.svg")
set(KORVAL_ICONE "${CMAKE_BINARY_DIR}/ressources/korval.ico")
set(KORVAL_TAILLES_ICONE 16 24 32 48 64 128 256)
set(KORVAL_IMAGES_ICONE)
set(KORVAL_COMMANDES_ICONE)
foreach(t IN LISTS KORVAL_TAILLES_ICONE)
  set(png "${CMAKE_BINARY_DIR}/ressources/icone-${t}.png")
  list(APPEND KORVAL_COMMANDES_ICONE COMMAND "${RSVG_CONVERT}" -w ${t} -h ${t} -o "${png}" "${KORVAL_LOGO}")
  if(t EQUAL 256)
    list(APPEND KORVAL_IMAGES_ICONE "--raw=${png}")  # the large image stays PNG, as Windows expects
  else()
    list(APPEND KORVAL_IMAGES_ICONE "${png}")
  endif()
endforeach()
add_custom_command(
  OUTPUT "${KORVAL_ICONE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/ressources"
  ${KORVAL_COMMANDES_ICONE}
  COMMAND "${ICOTOOL}" -c -o "${KORVAL_ICONE}" ${KORVAL_IMAGES_ICONE}
  DEPENDS "${KORVAL_LOGO}"
  COMMENT "Icône de l'application (7 images)"
  VERBATIM)
set(KORVAL_RC "${CMAKE_BINARY_DIR}/ressources/korval.rc")
configure_file("${CMAKE_SOURCE_DIR}/cmake/windows/korval.rc.in" "${KORVAL_RC}" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/cmake/windows/korval.manifest" "${CMAKE_BINARY_DIR}/ressources/korval.manifest" COPYONLY)
set_source_files_properties("${KORVAL_RC}" PROPERTIES OBJECT_DEPENDS "${KORVAL_ICONE}")

add_executable(korval-festivo WIN32 ${KORVAL_FENETRE_SOURCES} "${KORVAL_RC}"
               $<TARGET_OBJECTS:korval_assets_embarques>)
target_include_directories(korval-festivo SYSTEM PRIVATE "${KORVAL_WEBVIEW2}/include" "${KORVAL_DEPS_WINDOWS}/include")
target_link_libraries(korval-festivo PRIVATE korval_core ole32 shlwapi user32 gdi32 shell32)
target_compile_options(korval-festivo PRIVATE -Wall -Wextra)
# The loader is Microsoft's small redistributable DLL: it finds the installed WebView2 runtime.
add_custom_command(TARGET korval-festivo POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${KORVAL_WEBVIEW2}/x64/WebView2Loader.dll"
          "$<TARGET_FILE_DIR:korval-festivo>/WebView2Loader.dll")
include("${CMAKE_SOURCE_DIR}/cmake/windows/installateur.cmake")

# ---------------------------------------------------------------- host suites, run under wine
if(KORVAL_TESTS)
  include("${CMAKE_SOURCE_DIR}/cmake/gtest_sources.cmake")
  korval_gtest_depuis_sources("${KORVAL_DEPS_WINDOWS}/brotli")
  # The suites that speak only through the platform seam run here too; the ones that drive POSIX directly
  # (descriptor limits, zombies, permissions by mode bits) have Windows counterparts in tests/win/.
  include("${CMAKE_SOURCE_DIR}/cmake/windows/suites.cmake")
  add_executable(korval-tests ${KORVAL_SUITES_WINDOWS} tests/support/table_test.cpp)
  target_include_directories(korval-tests PRIVATE src tests)
  target_link_libraries(korval-tests PRIVATE korval_core korval_gtest korval_brotlienc)
endif()

# ---------------------------------------------------------------- collaboration server load target, under wine
# Built on demand by bench/collab/wine.sh only.
add_executable(korval-bench-collab EXCLUDE_FROM_ALL bench/collab/serveur_bench.cpp
               $<TARGET_OBJECTS:korval_assets_embarques>)
target_link_libraries(korval-bench-collab PRIVATE korval_core)
