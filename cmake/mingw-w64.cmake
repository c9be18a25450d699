# Cross-builds for 64-bit Windows on Linux with Debian's MinGW-w64 GCC, the posix thread model
# (the one whose libstdc++ has std::thread, std::mutex and std::condition_variable).
# scripts/windows builds the libraries the program needs into ORV_WINDOWS_DEPS with this file
# and then configures the program with it; Qt's tools (moc, rcc, uic) are the Linux ones of
# Debian's Qt of the same version (QT_HOST_PATH).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORV_MINGW_TRIPLE}-windres)

# Where the Windows libraries were installed (scripts/windows passes it). The try_compile
# projects that CMake runs while configuring read this file again: they must see it too.
set(ORV_WINDOWS_DEPS "" CACHE PATH "Prefix of the Windows libraries built by scripts/windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORV_WINDOWS_DEPS)

# Headers, libraries and CMake packages only from the MinGW tree and the libraries' prefix,
# never the Linux system's; programs (python3, gzip, the poppler tools) from the Linux host.
set(CMAKE_FIND_ROOT_PATH /usr/${ORV_MINGW_TRIPLE} ${ORV_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the Windows libraries' .pc files alone.
set(ENV{PKG_CONFIG_LIBDIR} "${ORV_WINDOWS_DEPS}/lib/pkgconfig:/usr/${ORV_MINGW_TRIPLE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# The test programs are Windows programs: their tests are listed when ctest runs them (under
# Wine), not by running them at the end of the build.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
