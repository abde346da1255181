# How a module DLL for the Windows host is linked: the host operations from Orbiter.exe through
# the host's import library, GDI from the system, and the C and C++ runtime support (libgcc,
# libstdc++, winpthread) linked in, so the DLL needs nothing but the host and system DLLs.
# `output_dir` is the host folder's Modules/Plugin, where the host looks for plug-ins.
#
# The DLL is the same bytes from any folder, on any day: ld writes no time stamp into the PE
# header, and paths in the objects are relative to the source and build folders. The build date
# is the sources' (ModuleDate.cmake).
function(corvane_link_windows_module target output_dir)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME CorvaneMFD
    LIBRARY_OUTPUT_DIRECTORY ${output_dir})
  target_link_libraries(${target} PRIVATE orbiter_host_imports gdi32)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
                      -Wl,--no-insert-timestamp ${ARGN})
  target_compile_options(${target} PRIVATE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                                           -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endfunction()
