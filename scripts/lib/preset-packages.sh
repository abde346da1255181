# What building a preset needs, beyond the compiler and corvane-sim's libraries.
preset_packages() {
  case "$1" in
    windows)
      # The MinGW-w64 cross compiler, GoogleTest's sources to build with it, and Wine with its own
      # fonts, which the display text is drawn in.
      require_packages g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64 \
        fonts-wine
      ;;
    msvc-*)
      # clang-cl, lld-link and the LLVM binary tools with MinGW-w64's headers and import libraries
      # for the module; MinGW-w64 for both architectures for the stand-in host; 32-bit Wine for x86.
      require_architecture i386
      require_packages clang-14 clang-tools-14 lld-14 llvm-14 mingw-w64-x86-64-dev \
        mingw-w64-i686-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
        g++-mingw-w64-i686-posix binutils-mingw-w64-i686 googletest wine wine64 wine32:i386 fonts-wine
      ;;
  esac
}
