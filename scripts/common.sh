# Shared by the build scripts: the repository root, the job count and a configure step that can be re-run.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${FROLIX_JOBS:-$(nproc 2>/dev/null || echo 4)}"

# configure <build dir> [cmake -D options...]: keeps the generator of an existing build dir.
configure() {
  local dir="$1"
  shift
  local generator=()
  if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    generator=(-G Ninja)
  fi
  cmake -S "$ROOT" -B "$dir" "${generator[@]}" "$@"
}
