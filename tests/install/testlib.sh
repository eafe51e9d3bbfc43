# What the install tests share: stop with a message, and stop at once when a tool they run is missing
# (scripts/setup installs them all).
fail() { echo "FAIL: $*" >&2; exit 1; }
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/setup installs it"
  done
}
