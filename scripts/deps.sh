#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing.
# Usage: scripts/deps.sh run|test|fuzz
set -euo pipefail
need=(cmake ninja-build g++ pkg-config libncurses-dev libfreetype-dev fonts-dejavu-core libcairo2-dev)
case "${1:-run}" in
  test) need+=(libgtest-dev libgmock-dev libbenchmark-dev tmux ncurses-term poppler-utils zlib1g-dev) ;;
  fuzz) need+=(clang libclang-rt-dev) ;;
  bench) need+=(libgtest-dev libgmock-dev libbenchmark-dev tmux ncurses-term vim enscript ghostscript) ;;
esac
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
