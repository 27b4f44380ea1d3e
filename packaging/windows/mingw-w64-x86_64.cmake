# Cross compiling for Windows x86_64 with Debian's mingw-w64 (POSIX thread model).
#
# Used to build Qt itself (qt-mingw.sh copies this file into the Qt prefix and configures Qt with that copy,
# because Qt's qt.toolchain.cmake remembers the path) and to build programs against that Qt:
#   cmake -DCMAKE_TOOLCHAIN_FILE=<prefix>/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH=<prefix> ...
# or through Qt's own <prefix>/lib/cmake/Qt6/qt.toolchain.cmake, which loads this one.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_quertix_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_quertix_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_quertix_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_quertix_mingw}-windres)

# Libraries and headers only from the mingw sysroot (never the Linux ones in /usr), programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${_quertix_mingw})
# A Qt installed outside the sysroot must be searchable too: the folder holding this file when it sits in a
# Qt prefix, and every folder of CMAKE_PREFIX_PATH.
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/lib/cmake/Qt6")
    list(APPEND CMAKE_FIND_ROOT_PATH "${CMAKE_CURRENT_LIST_DIR}")
endif()
foreach(_quertix_dir IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH "${_quertix_dir}")
endforeach()
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime of gcc and libstdc++ goes inside each binary, so that a program needs only libwinpthread-1.dll
# beside it. The PE linker has no -z relro/now; its own hardening (ASLR with high entropy, DEP) is binutils'
# default for mingw.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
# Built with -fstack-protector*, gcc links libssp, a DLL (libssp-0.dll) on mingw. Its archive, among the
# standard libraries, comes after the objects that call it and before gcc's own -lssp, which then has nothing
# left to import: no DLL to ship. The rest is CMake's usual list for Windows.
foreach(_quertix_lang C CXX)
    set(CMAKE_${_quertix_lang}_STANDARD_LIBRARIES
        "-lkernel32 -luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32 -Wl,-Bstatic,-lssp,-Bdynamic"
        CACHE STRING "Libraries linked into every Windows binary")
endforeach()

# The host Qt (moc, uic, rcc...) serves every cross-built Qt program.
if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, whose tools the cross build runs")
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/Qt6)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "CMake files of the host Qt")
endif()
