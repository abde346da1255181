# Run by the install step, after the add-on's files are installed: writes Doc/CorvaneMFD/SHA256SUMS,
# the SHA-256 of each of them in `sha256sum -c` form ("<hash>  <path>", paths from the host's
# folder, in byte order), so that a pilot or a maintainer can check an unzipped package:
#   cd <host folder> && sha256sum -c Doc/CorvaneMFD/SHA256SUMS
set(corvane_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(corvane_sums "")
foreach(corvane_file Doc/CorvaneMFD.md Doc/CorvaneMFD.png Doc/CorvaneMFD/LICENSE
                     Modules/Plugin/CorvaneMFD.dll)
  if(EXISTS "${corvane_root}/${corvane_file}")  # the DLL is optional outside a Windows build
    file(SHA256 "${corvane_root}/${corvane_file}" corvane_hash)
    string(APPEND corvane_sums "${corvane_hash}  ${corvane_file}\n")
  endif()
endforeach()
message(STATUS "Installing: ${corvane_root}/Doc/CorvaneMFD/SHA256SUMS")
file(WRITE "${corvane_root}/Doc/CorvaneMFD/SHA256SUMS" "${corvane_sums}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/Doc/CorvaneMFD/SHA256SUMS")
