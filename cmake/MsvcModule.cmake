# How a module DLL for the released hosts is linked in the Microsoft ABI: the module's own entry
# point (start-up before DllMain), the host operations from Orbiter.exe through the import library
# made from the host's export list, and otherwise only KERNEL32, GDI32 and msvcrt, named here:
# nothing is linked by default. `output_dir` is the host folder's Modules/Plugin.
function(corvane_link_msvc_module target output_dir)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME CorvaneMFD
    LIBRARY_OUTPUT_DIRECTORY ${output_dir})
  if(CORVANE_MSVC_ARCH STREQUAL "x86")
    set(entry CorvaneDllStartup@12)  # stdcall: decorated with its argument bytes
  else()
    set(entry CorvaneDllStartup)
  endif()
  set(libs ${CORVANE_MINGW_ROOT}/lib)
  target_link_options(${target} PRIVATE /ENTRY:${entry} /DLL)
  target_link_libraries(${target} PRIVATE orbiter_msabi_imports ${libs}/libkernel32.a
                        ${libs}/libgdi32.a ${libs}/libmsvcrt.a)
endfunction()
