# libFuzzer targets, one per parser or writer the host exposes to bytes it does not control, each with its seed
# corpus and dictionary in tests/fuzz/<name>/ and tests/fuzz/<name>.dict (scripts/tester.sh runs them briefly,
# scripts/fuzz.sh at length):
#   korval-fuzz-requete    the request reader (collaboration server and headless port)
#   korval-fuzz-reponse    the response writer and its status table
#   korval-fuzz-ecriture   the atomic replacement of a file, with appends
#   korval-fuzz-collab     the collaboration server's handlers and the host bridge, behind the request reader
#   korval-fuzz-mutation   the mutation body, its journal line and the replay of the journal
#   korval-fuzz-connexion  the sign-in, invitation code, salt and sign-out requests
#   korval-fuzz-etat       the state file read at start
#   korval-fuzz-journal    the queue journal's lines read at start
#   korval-fuzz-pont       the bridge invocation body and its typed dispatch
# Built on demand:  cmake --build <dir> --target korval-fuzz-<name>, then
#   <dir>/fuzz/korval-fuzz-<name> -dict=tests/fuzz/<name>.dict <new inputs folder> tests/fuzz/<name>/corpus
# Built with AddressSanitizer and UndefinedBehaviorSanitizer, or with -DKORVAL_FUZZ_RAPIDE=ON with libFuzzer's
# instrumentation only, for many more executions a second. They need Debian's clang with libclang-rt-14-dev and
# libfuzzer-14-dev; without them no target is defined, and asking for one fails.
option(KORVAL_FUZZ_RAPIDE "Fuzz targets without sanitizers (speed rather than depth)" OFF)
find_program(KORVAL_CLANGXX NAMES clang++-14 clang++)
file(GLOB KORVAL_LIBFUZZER "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a")
if(KORVAL_CLANGXX AND KORVAL_LIBFUZZER)
  set(src "${CMAKE_SOURCE_DIR}/src")
  if(KORVAL_FUZZ_RAPIDE)
    set(drapeaux -O2 -g -fsanitize=fuzzer)
  else()
    set(drapeaux -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  endif()
  set(dossier "${CMAKE_BINARY_DIR}/fuzz")
  # The host may be built with GCC; the fuzzers are always built with clang, from the same sources, each source
  # compiled once for every target (an archive: a target takes only what it calls).
  set(objets)
  foreach(source IN LISTS KORVAL_CORE_SOURCES ITEMS "${CMAKE_SOURCE_DIR}/tests/support/table_test.cpp")
    file(RELATIVE_PATH relatif "${CMAKE_SOURCE_DIR}" "${source}")
    set(objet "${dossier}/obj/${relatif}.o")
    get_filename_component(dossierObjet "${objet}" DIRECTORY)
    add_custom_command(
      OUTPUT "${objet}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${dossierObjet}"
      COMMAND "${KORVAL_CLANGXX}" -std=c++20 ${drapeaux} -I "${src}" -I "${KORVAL_GENERE}" -I "${CMAKE_SOURCE_DIR}/tests"
              -MD -MF "${objet}.d" -c "${source}" -o "${objet}"
      DEPENDS "${source}"
      DEPFILE "${objet}.d"
      COMMENT "Fuzzers : ${relatif}"
      VERBATIM)
    list(APPEND objets "${objet}")
  endforeach()
  set(archive "${dossier}/libkorval-fuzz.a")
  add_custom_command(
    OUTPUT "${archive}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${archive}"
    COMMAND "${CMAKE_AR}" qcs "${archive}" ${objets}
    DEPENDS ${objets}
    VERBATIM)
  # Built first, once: targets built in parallel must not each compile the shared objects.
  add_custom_target(korval-fuzz-archive DEPENDS "${archive}")
  foreach(nom IN ITEMS requete reponse ecriture collab mutation connexion etat journal pont)
    set(binaire "${dossier}/korval-fuzz-${nom}")
    set(source "${CMAKE_SOURCE_DIR}/tests/fuzz/${nom}.cpp")
    add_custom_command(
      OUTPUT "${binaire}"
      COMMAND "${KORVAL_CLANGXX}" -std=c++20 ${drapeaux} -I "${src}" -I "${KORVAL_GENERE}" -I "${CMAKE_SOURCE_DIR}/tests"
              -MD -MF "${binaire}.d" "${source}" "${archive}" -lbrotlidec -lbrotlienc -pthread -o "${binaire}"
      DEPENDS "${source}" "${archive}"
      DEPFILE "${binaire}.d"
      COMMENT "Fuzzer korval-fuzz-${nom} (clang, libFuzzer)"
      VERBATIM)
    add_custom_target(korval-fuzz-${nom} DEPENDS "${binaire}")
    add_dependencies(korval-fuzz-${nom} korval-fuzz-archive)
  endforeach()
endif()
