# Cross-compiles for Windows with MinGW-w64 (Debian's g++-mingw-w64-<arch>-posix) for the
# architecture of `mingw_triplet`, set by the file that includes this one. The posix thread model
# gives the full C++ standard library; everything is linked statically, so the binaries need
# nothing beyond the system's own DLLs. Programs built here run under Wine.
set(CMAKE_SYSTEM_NAME Windows)

find_program(mingw_cxx ${mingw_triplet}-g++-posix NO_CACHE)
if(NOT mingw_cxx)
  message(FATAL_ERROR "${mingw_triplet}-g++-posix not found: install Debian's g++-mingw-w64-${mingw_package_arch}-posix")
endif()
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_cxx})
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)
set(CMAKE_OBJDUMP ${mingw_triplet}-objdump CACHE FILEPATH "objdump of the target")
set(CMAKE_OBJCOPY ${mingw_triplet}-objcopy CACHE FILEPATH "objcopy of the target")
set(CMAKE_DLLTOOL ${mingw_triplet}-dlltool CACHE FILEPATH "dlltool of the target")

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs are Windows executables: ctest starts them through Wine.
find_program(CORVANE_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVANE_WINE})
