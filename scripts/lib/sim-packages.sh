# The Debian packages corvane-sim builds and runs with: cairo for the pictures, DejaVu Sans Mono
# for their text, nlohmann-json for scenarios and transcripts, CLI11 for the command line, SDL2
# for the --live window (loaded only by --live).
SIM_PACKAGES=(pkg-config libcairo2-dev fonts-dejavu-core nlohmann-json3-dev libcli11-dev libsdl2-dev libx11-dev)
