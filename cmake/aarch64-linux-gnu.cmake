# Cross-compiles for 64-bit ARM Linux on an x86-64 Debian machine, with Debian's
# g++-aarch64-linux-gnu and the arm64 multiarch development packages (tools/test-aarch64.sh
# installs them). Programs built here run through qemu-user, so CTest and the test discovery
# can run them too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)

# Libraries and headers of the target come from the arm64 multiarch folders; pkg-config looks
# only there (and in the architecture-independent folder).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# JUCE's CMake package is the build machine's: its helper programs (juceaide) run here, and its
# modules are sources compiled for the target.
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "JUCE's CMake package")
