# Collaboration server and host bridge fuzzer (libFuzzer). Built on demand:  cmake --build <dir> --target korval-fuzz-collab
# then run  <dir>/fuzz/korval-fuzz-collab -max_total_time=60 <corpus folder>. Needs Debian's clang with libclang-rt-14-dev
# and libfuzzer-14-dev; without them this fragment adds nothing.
find_program(KORVAL_CLANGXX NAMES clang++-14 clang++)
file(GLOB KORVAL_LIBFUZZER "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a")
if(KORVAL_CLANGXX AND KORVAL_LIBFUZZER)
  set(KORVAL_FUZZ_SOURCES ${KORVAL_CORE_SOURCES} "${CMAKE_SOURCE_DIR}/tests/support/table_test.cpp"
      "${CMAKE_SOURCE_DIR}/tests/support/collab_fuzz.cpp")
  set(KORVAL_FUZZ_BINAIRE "${CMAKE_BINARY_DIR}/fuzz/korval-fuzz-collab")
  # The host may be built with GCC; the fuzzer is always built with clang, from the same sources.
  add_custom_command(
    OUTPUT "${KORVAL_FUZZ_BINAIRE}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/fuzz"
    COMMAND "${KORVAL_CLANGXX}" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -fno-omit-frame-pointer
            -I "${CMAKE_SOURCE_DIR}/src" -I "${CMAKE_SOURCE_DIR}/tests" ${KORVAL_FUZZ_SOURCES}
            -lbrotlidec -lbrotlienc -pthread -o "${KORVAL_FUZZ_BINAIRE}"
    DEPENDS ${KORVAL_FUZZ_SOURCES}
    COMMENT "Fuzzer du serveur de collaboration (clang, libFuzzer)"
    VERBATIM)
  add_custom_target(korval-fuzz-collab DEPENDS "${KORVAL_FUZZ_BINAIRE}")
endif()

# Load target for bench/collab, also the real server behind tests/vidage_strace.sh (so built with the rest).
add_executable(korval-bench-collab "${CMAKE_SOURCE_DIR}/bench/collab/serveur_bench.cpp"
               $<TARGET_OBJECTS:korval_assets_embarques>)
target_link_libraries(korval-bench-collab PRIVATE korval_core)
