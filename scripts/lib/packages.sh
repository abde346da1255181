# Installs the Debian packages a script needs when they are missing: with apt-get as root,
# otherwise by printing the one command to run.
require_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "== installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}

# Adds a foreign architecture to dpkg (for its packages, such as wine32:i386) when it is missing:
# as root, otherwise by printing the command to run. The next require_packages updates the lists.
require_architecture() {
  local arch=$1
  dpkg --print-foreign-architectures | grep -qx "$arch" && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "== adding the $arch architecture"
    dpkg --add-architecture "$arch"
  else
    echo "Missing architecture $arch. Run:" >&2
    echo "  sudo dpkg --add-architecture $arch && sudo apt-get update" >&2
    return 1
  fi
}
