# How a module DLL for the released hosts is linked in the Microsoft ABI: the module's own entry
# point (start-up before DllMain), the host operations from Orbiter.exe through the import library
# made from the host's export list, and otherwise only KERNEL32, GDI32 and msvcrt, named here:
# nothing is linked by default. `output_dir` is the host folder's Modules/Plugin.
#
# The DLL is the same bytes from any folder, on any day: /Brepro puts a hash of the image in the
# header's time stamp, where lld-link would write the time of the link, and no debug information
# (which would name the PDB's path) is written. The build date is the sources' (ModuleDate.cmake).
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
  target_link_options(${target} PRIVATE /ENTRY:${entry} /DLL /Brepro)
  # Paths in the objects (were __FILE__ ever used) relative to the source and build folders.
  target_compile_options(${target} PRIVATE /clang:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                                           /clang:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
  target_link_libraries(${target} PRIVATE orbiter_msabi_imports ${libs}/libkernel32.a
                        ${libs}/libgdi32.a ${libs}/libmsvcrt.a)
endfunction()
