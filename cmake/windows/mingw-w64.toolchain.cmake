# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model, for std::thread and std::mutex).
# Lives outside cmake/*.cmake on purpose: those are per-area fragments of the Linux build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KORVAL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVAL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVAL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVAL_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KORVAL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No toolchain DLL beside the executable: libstdc++, libgcc and winpthreads go inside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
