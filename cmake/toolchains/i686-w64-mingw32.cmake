# 32-bit Windows with MinGW-w64: see mingw-w64.cmake.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(mingw_triplet i686-w64-mingw32)
set(mingw_package_arch i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
# Float arithmetic in SSE registers, as the released hosts are compiled (/arch:SSE2): the x87
# default would carry the stand-in's copy of the host's float graph arithmetic in 80 bits and
# round differently.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
