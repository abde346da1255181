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
