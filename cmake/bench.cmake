
# Load target for bench/collab, also the real server behind tests/vidage_strace.sh (so built with the rest).
add_executable(korval-bench-collab "${CMAKE_SOURCE_DIR}/bench/collab/serveur_bench.cpp"
               $<TARGET_OBJECTS:korval_assets_embarques>)
target_link_libraries(korval-bench-collab PRIVATE korval_core)
