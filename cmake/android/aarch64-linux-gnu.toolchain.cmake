# Cross-build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu: the collaboration server that the Android
# application runs as a child process. There is no NDK here; a static executable needs nothing from the phone's
# own C library, and the kernel interface is the same Linux one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests and the pipe driver run the results here through binfmt-less qemu.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
