# 32-bit Windows with MinGW-w64: see mingw-w64.cmake.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(mingw_triplet i686-w64-mingw32)
set(mingw_package_arch i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
