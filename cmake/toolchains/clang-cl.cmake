# Cross-compiles for Windows in the Microsoft C++ ABI, the ABI of the released hosts, without
# Microsoft's tools: clang-cl and lld-link (Debian's clang-tools-14 and lld-14) and the LLVM
# binary tools (llvm-14), with MinGW-w64's headers and import libraries (mingw-w64-x86-64-dev,
# mingw-w64-i686-dev) in place of the Windows SDK. There is no C++ library for this target: code
# built here uses C headers only.
#
# Use: cmake -DCORVANE_MSVC_ARCH=x64|x86 --toolchain cmake/toolchains/clang-cl.cmake (the presets
# msvc-x64 and msvc-x86 do). Nothing is linked by default: every target names its libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CORVANE_MSVC_ARCH x64 CACHE STRING "x64 or x86")
if(CORVANE_MSVC_ARCH STREQUAL "x64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
  set(msvc_target x86_64-pc-windows-msvc)
  set(CORVANE_MINGW_TRIPLET x86_64-w64-mingw32)
  set(CORVANE_DLLTOOL_MACHINE i386:x86-64)
  set(msvc_arch_flags "")
elseif(CORVANE_MSVC_ARCH STREQUAL "x86")
  set(CMAKE_SYSTEM_PROCESSOR X86)
  set(msvc_target i686-pc-windows-msvc)
  set(CORVANE_MINGW_TRIPLET i686-w64-mingw32)
  set(CORVANE_DLLTOOL_MACHINE i386)
  set(msvc_arch_flags "-D_X86_=1")
else()
  message(FATAL_ERROR "CORVANE_MSVC_ARCH must be x64 or x86, not '${CORVANE_MSVC_ARCH}'")
endif()

function(corvane_require_program variable name package)
  find_program(${variable} NAMES ${name} REQUIRED NO_CACHE
               DOC "install Debian's ${package}")
  if(NOT ${variable})
    message(FATAL_ERROR "${name} not found: install Debian's ${package}")
  endif()
  set(${variable} ${${variable}} PARENT_SCOPE)
endfunction()
corvane_require_program(clang_cl clang-cl-14 clang-tools-14)
corvane_require_program(lld_link lld-link-14 lld-14)
corvane_require_program(llvm_lib llvm-lib-14 llvm-14)
corvane_require_program(llvm_dlltool llvm-dlltool-14 llvm-14)
corvane_require_program(llvm_readobj llvm-readobj-14 llvm-14)
set(CORVANE_MINGW_ROOT /usr/${CORVANE_MINGW_TRIPLET})
if(NOT EXISTS ${CORVANE_MINGW_ROOT}/include/windows.h OR NOT EXISTS ${CORVANE_MINGW_ROOT}/lib/libkernel32.a)
  message(FATAL_ERROR "MinGW-w64's headers and import libraries are not in ${CORVANE_MINGW_ROOT}: "
                      "install Debian's mingw-w64-${CORVANE_MINGW_TRIPLET}-dev")
endif()

set(CMAKE_C_COMPILER ${clang_cl})
set(CMAKE_CXX_COMPILER ${clang_cl})
set(CMAKE_LINKER ${lld_link})
set(CMAKE_AR ${llvm_lib})
# Neither is used (no manifest, no resources), but CMake's link step asks for both.
set(CMAKE_MT llvm-mt-14)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CORVANE_DLLTOOL ${llvm_dlltool} CACHE FILEPATH "llvm-dlltool")
set(CORVANE_READOBJ ${llvm_readobj} CACHE FILEPATH "llvm-readobj")
set(CMAKE_C_COMPILER_TARGET ${msvc_target})
set(CMAKE_CXX_COMPILER_TARGET ${msvc_target})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# MinGW's headers want a GNU C version; RTTI stays on (the host's dynamic_cast needs it), C++
# exceptions, the security cookie and thread-safe statics are off (each needs the absent runtime).
set(CORVANE_MSVC_FLAGS
    "--target=${msvc_target} -fgnuc-version=4.2.1 ${msvc_arch_flags} /GR /EHs-c- /GS- /Zc:threadSafeInit- /Zl -imsvc ${CORVANE_MINGW_ROOT}/include"
    CACHE INTERNAL "")
set(CMAKE_CXX_FLAGS_INIT "${CORVANE_MSVC_FLAGS}")
set(CMAKE_C_FLAGS_INIT "${CORVANE_MSVC_FLAGS}")
set(link_flags "/NODEFAULTLIB /MANIFEST:NO")
if(CORVANE_MSVC_ARCH STREQUAL "x86")
  # MinGW's import libraries are not marked SafeSEH-compatible.
  string(APPEND link_flags " /SAFESEH:NO")
endif()
set(CORVANE_MSVC_LINK_FLAGS "${link_flags}" CACHE INTERNAL "")
# CMake would add /EHsc and the default runtime flags after these; its defaults are replaced.
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/clang-cl-rules.cmake)

set(CMAKE_FIND_ROOT_PATH ${CORVANE_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
