# libFuzzer targets, one per parser or writer the host exposes to bytes it does not control, each with its seed
# corpus and dictionary in tests/fuzz/<name>/ and tests/fuzz/<name>.dict (scripts/tester.sh runs them briefly):
#   korval-fuzz-requete   the request reader (collaboration server and headless port)
#   korval-fuzz-reponse   the response writer and its status table
#   korval-fuzz-ecriture  the atomic replacement of a file, with appends
#   korval-fuzz-collab    the collaboration server's handlers and the host bridge, behind the request reader
# Built on demand:  cmake --build <dir> --target korval-fuzz-<name>, then
#   <dir>/fuzz/korval-fuzz-<name> -dict=tests/fuzz/<name>.dict <new inputs folder> tests/fuzz/<name>/corpus
# They need Debian's clang with libclang-rt-14-dev and libfuzzer-14-dev; without them no target is defined, and
# asking for one fails.
find_program(KORVAL_CLANGXX NAMES clang++-14 clang++)
file(GLOB KORVAL_LIBFUZZER "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a")
if(KORVAL_CLANGXX AND KORVAL_LIBFUZZER)
  set(src "${CMAKE_SOURCE_DIR}/src")
  set(KORVAL_FUZZ_REQUETE "${src}/collab/requete.cpp" "${src}/collab/texte.cpp")
  set(KORVAL_FUZZ_REPONSE "${src}/collab/reponse.cpp" "${src}/collab/json_outils.cpp" "${src}/bridge/json_borne.cpp"
      "${src}/collab/texte.cpp")
  set(KORVAL_FUZZ_ECRITURE "${src}/platform/fichier_posix.cpp" "${src}/platform/fichier_common.cpp"
      "${src}/platform/random_posix.cpp" "${src}/platform/random_common.cpp")
  set(KORVAL_FUZZ_COLLAB ${KORVAL_CORE_SOURCES} "${CMAKE_SOURCE_DIR}/tests/support/table_test.cpp")
  foreach(nom IN ITEMS requete reponse ecriture collab)
    string(TOUPPER "${nom}" NOM)
    set(binaire "${CMAKE_BINARY_DIR}/fuzz/korval-fuzz-${nom}")
    set(sources ${KORVAL_FUZZ_${NOM}} "${CMAKE_SOURCE_DIR}/tests/fuzz/${nom}.cpp")
    # The host may be built with GCC; the fuzzers are always built with clang, from the same sources.
    add_custom_command(
      OUTPUT "${binaire}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/fuzz"
      # Its intermediate objects stay in the build folder: a shared /tmp may be swept while a long link waits.
      COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${CMAKE_BINARY_DIR}/fuzz" "${KORVAL_CLANGXX}" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
              -fno-omit-frame-pointer -I "${src}" -I "${KORVAL_GENERE}" -I "${CMAKE_SOURCE_DIR}/tests" ${sources}
              -lbrotlidec -lbrotlienc -pthread -o "${binaire}"
      DEPENDS ${sources}
      COMMENT "Fuzzer korval-fuzz-${nom} (clang, libFuzzer)"
      VERBATIM)
    add_custom_target(korval-fuzz-${nom} DEPENDS "${binaire}")
  endforeach()
endif()
