# Shared by the build scripts: the repository root, the job count and a configure step that can be re-run.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${FROLIX_JOBS:-$(nproc 2>/dev/null || echo 4)}"

# Line tables are enough for stack traces and gdb, and build much faster than full debug info.
MAIN_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

# A compiler cache shared by every checkout on the machine: paths are taken relative to the checkout.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"

# configure <build dir> [cmake -D options...]: keeps the generator of an existing build dir.
configure() {
  local dir="$1"
  shift
  local extra=()
  if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    extra+=(-G Ninja)
  fi
  if command -v ccache >/dev/null 2>&1 && [[ -n "${CCACHE_DIR:-}${HOME:-}" ]]; then
    extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$ROOT" -B "$dir" "${extra[@]}" "$@"
}
