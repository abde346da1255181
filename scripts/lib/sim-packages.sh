# The Debian packages corvane-sim and corvane-validate build and run with: cairo for the pictures,
# DejaVu Sans Mono for their text, nlohmann-json for scenarios, transcripts and reports, CLI11 for
# the command lines, SDL2 for the --live window (loaded only by --live), and LLVM's demanglers of
# the Microsoft and Itanium ABIs for the validator's check of a module file.
SIM_PACKAGES=(pkg-config libcairo2-dev fonts-dejavu-core nlohmann-json3-dev libcli11-dev libsdl2-dev libx11-dev
  llvm-14-dev)
