# Cross-builds have no GoogleTest library for their target: they compile it from the sources Debian ships
# (libgtest-dev), and the Brotli encoder the suites need from the Brotli sources their build fetched.
function(korval_gtest_depuis_sources dossier_brotli)
  set(racine /usr/src/googletest/googletest)
  if(NOT EXISTS "${racine}/src/gtest-all.cc")
    message(FATAL_ERROR "Sources de GoogleTest absentes : installez le paquet Debian « libgtest-dev ».")
  endif()
  add_library(korval_gtest STATIC "${racine}/src/gtest-all.cc" "${racine}/src/gtest_main.cc")
  target_include_directories(korval_gtest SYSTEM PUBLIC "${racine}/include" PRIVATE "${racine}")
  target_link_libraries(korval_gtest PUBLIC Threads::Threads)
  file(GLOB sources_enc "${dossier_brotli}/c/enc/*.c")
  add_library(korval_brotlienc STATIC ${sources_enc})
  target_link_libraries(korval_brotlienc PUBLIC korval_brotlidec)
endfunction()
