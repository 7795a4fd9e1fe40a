# Shared by the scripts: the headless set-up and the build folder.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVA_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/korva-runtime.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true

korva_build() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${KORVA_BUILD_TYPE:-RelWithDebInfo}" "$@"
  cmake --build "$build" -j"$(nproc)"
}
