# What a MinGW-built stand-in Orbiter.exe of the Microsoft ABI needs to export exactly the released
# hosts' names: the definition file's export lines in a file of their own (its LIBRARY line would
# make the linker build a DLL), and on x86 the clang-cl layer's archive with a leading underscore
# on each exported name (the linker looks up every such name with one, which C symbols have and
# Microsoft C++ names do not). Sets `exports_def` and `host_lib` in the caller and adds the target
# msabi_host_lib that makes the archive. Used by the tier's test host and the validator's host.
function(corvane_msabi_host_exports def layer_lib arch)
  file(STRINGS ${def} def_lines REGEX "^  [?]")
  set(export_lines "EXPORTS\n")
  set(rename_lines "")
  foreach(line IN LISTS def_lines)
    string(STRIP "${line}" export)
    string(REGEX REPLACE " .*$" "" name "${export}")  # a DATA keyword
    string(APPEND export_lines "  ${export}\n")
    string(APPEND rename_lines "${name} _${name}\n")
  endforeach()
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/exports.def)
  file(WRITE ${exports} "${export_lines}")
  set(lib ${layer_lib})
  if(arch STREQUAL "x86")
    set(renames ${CMAKE_CURRENT_BINARY_DIR}/underscored.txt)
    file(WRITE ${renames} "${rename_lines}")
    set(lib ${CMAKE_CURRENT_BINARY_DIR}/orbiter_msabi_host_underscored.lib)
    find_program(llvm_objcopy llvm-objcopy-14 REQUIRED)  # reads the layer's archive as it is
    add_custom_command(OUTPUT ${lib}
      COMMAND ${llvm_objcopy} --redefine-syms=${renames} ${layer_lib} ${lib}
      DEPENDS ${layer_lib} ${renames})
  endif()
  add_custom_target(msabi_host_lib DEPENDS ${lib})
  set(exports_def ${exports} PARENT_SCOPE)
  set(host_lib ${lib} PARENT_SCOPE)
endfunction()

# The program itself, `target` (named Orbiter, so that the module's imports from "Orbiter.exe" bind
# to it), of the stand-in host's common sources, its Windows and Microsoft-ABI parts and the
# caller's `sources`: built and linked as the released hosts' Orbiter.exe exports and computes.
# Call after corvane_msabi_host_exports, from a project whose `root` is the repository.
function(corvane_msabi_host_program target)
  include(${root}/simhost/Sources.cmake)
  list(TRANSFORM simhost_common_sources PREPEND ${root}/simhost/)
  add_executable(${target}
    ${simhost_common_sources}
    ${root}/simhost/windows/ModuleLoader.cpp
    ${root}/simhost/windows/GdiSurface.cpp
    ${root}/simhost/windows/PaintTarget.cpp
    ${root}/simhost/windows/MemoryProbe.cpp
    ${root}/simhost/windows/ImportHook.cpp
    ${root}/simhost/windows/msabi/Bridge.cpp
    ${root}/simhost/windows/msabi/ModuleHeap.cpp
    ${root}/simhost/SketchpadHost.cpp
    ${ARGN})
  set_target_properties(${target} PROPERTIES CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON)
  target_include_directories(${target} PRIVATE ${root})
  # The host's names are exported by the definition file alone.
  target_compile_definitions(${target} PRIVATE CORVANE_HOST_EXPORTS_BY_DEF
                                               CORVANE_MSVC_ARCH_${CORVANE_MSVC_ARCH})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Float arithmetic in SSE registers, as the released hosts are compiled (/arch:SSE2): the x87
    # default would carry the stand-in's copy of the host's float graph arithmetic in 80 bits and
    # round differently.
    target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
  endif()
  target_link_libraries(${target} PRIVATE ${host_lib} gdi32)
  target_link_options(${target} PRIVATE -static ${exports_def})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports_def})
  add_dependencies(${target} msabi_host_lib)
endfunction()
