#!/usr/bin/env bash
# Runs a test with a small disk of its own: a 1 MiB tmpfs, its folder in TARNOVEL_SMALL_DISK,
# mounted in a mount namespace that only this run sees, so nothing on the machine is
# mounted or left behind. Root gets one from `unshare -m`; a user from `unshare -rm`
# (a user namespace too). Where neither can be made, it says so and runs the test
# without TARNOVEL_SMALL_DISK, which then skips.
#   small_disk.sh [--wine] COMMAND [ARGUMENT...]
# The namespace has a /tmp of its own (an empty tmpfs), and the disk is mounted in it;
# COMMAND and its files must lie elsewhere.
# --wine: a Wine program does its file work through the wineserver, which must run in
# the namespace to see the disk. The fresh /tmp (and /run/user/UID) hide any running
# wineserver's socket, so the run starts one of its own for WINEPREFIX, warmed up with
# its output away from ctest's pipes, and kills it at the end. TARNOVEL_SMALL_DISK is
# then the folder's Windows path.
set -euo pipefail
wine=0
if [ "${1:-}" = --wine ]; then
  wine=1
  shift
fi

if [ -z "${TARNOVEL_SMALL_DISK_NAMESPACE:-}" ]; then
  for argument in "$@" "$PWD" "${WINEPREFIX:-}"; do
    if [ -e "$argument" ] && [[ $(realpath "$argument") == /tmp/* ]]; then
      echo "small_disk.sh: $argument lies under /tmp, which the run's namespace hides" >&2
      exit 1
    fi
  done
  unshare=(unshare --mount --propagation private)
  [ "$(id -u)" = 0 ] || unshare=(unshare --map-root-user --mount --propagation private)
  if "${unshare[@]}" true 2>/dev/null; then
    export TARNOVEL_SMALL_DISK_NAMESPACE=1
    options=()
    [ "$wine" = 0 ] || options=(--wine)
    exec "${unshare[@]}" bash "$0" "${options[@]}" "$@"
  fi
  echo "small_disk.sh: no mount namespace could be made (${unshare[*]}): no small disk"
  unset TARNOVEL_SMALL_DISK
  exec "$@"
fi

mount -t tmpfs -o mode=1777 tarnovel-tmp /tmp
mkdir /tmp/small-disk
mount -t tmpfs -o size=1m,mode=0755 tarnovel-small-disk /tmp/small-disk
export TARNOVEL_SMALL_DISK=/tmp/small-disk TMPDIR=/tmp
if [ "$wine" = 0 ]; then
  exec "$@"
fi

runtime=/run/user/$(id -u)
[ ! -d "$runtime" ] || mount -t tmpfs -o mode=0700 tarnovel-runtime "$runtime"
wineserver --persistent >/dev/null 2>&1 </dev/null
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
wine cmd /c exit >/dev/null 2>&1 </dev/null
TARNOVEL_SMALL_DISK=$(winepath -w /tmp/small-disk 2>/dev/null </dev/null)
"$@"
