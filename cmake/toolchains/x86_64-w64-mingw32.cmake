# 64-bit Windows with MinGW-w64: see mingw-w64.cmake.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triplet x86_64-w64-mingw32)
set(mingw_package_arch x86-64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
