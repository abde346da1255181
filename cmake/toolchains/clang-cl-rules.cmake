# The flags CMake would give every clang-cl compile and link, replaced: no /EHsc (exceptions are
# off), no /MD or /MT (there is no runtime library to pick), no default libraries and no manifest,
# release builds optimised.
set(CMAKE_CXX_FLAGS_INIT "${CORVANE_MSVC_FLAGS}")
set(CMAKE_C_FLAGS_INIT "${CORVANE_MSVC_FLAGS}")
set(CMAKE_CXX_FLAGS_DEBUG_INIT "/Od /Z7")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "/O2 /DNDEBUG")
set(CMAKE_C_FLAGS_DEBUG_INIT "/Od /Z7")
set(CMAKE_C_FLAGS_RELEASE_INIT "/O2 /DNDEBUG")
set(CMAKE_MSVC_RUNTIME_LIBRARY "")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "")
set(CMAKE_C_STANDARD_LIBRARIES_INIT "")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CORVANE_MSVC_LINK_FLAGS}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${CORVANE_MSVC_LINK_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${CORVANE_MSVC_LINK_FLAGS}")
