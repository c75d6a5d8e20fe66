# Sourced: apt with a state of its own, to download another architecture's
# (or another Debian release's) packages without installing them and without
# reading or changing the machine's own apt state.

# private_apt STATE ARCH [SOURCES_LINE]: makes STATE afresh and points
# APT_CONFIG at it: ARCH as the only architecture, nothing installed, the
# machine's package sources, or only SOURCES_LINE (one `deb ...` line) when given.
private_apt() {
  local state=$1 arch=$2 sources=${3:-}
  rm -rf "$state"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/debs" "$state/preferences.d"
  touch "$state/status"
  cat >"$state/apt.conf" <<CONF
APT::Architecture "$arch";
APT::Architectures { "$arch"; };
APT::Sandbox::User "root";
Dir::State "$state";
Dir::State::Lists "$state/lists";
Dir::State::status "$state/status";
Dir::Cache "$state/cache";
Dir::Etc::Preferences "$state/preferences";
Dir::Etc::PreferencesParts "$state/preferences.d";
Acquire::Languages "none";
CONF
  if [ -n "$sources" ]; then
    mkdir -p "$state/sources.list.d" "$state/apt.conf.d"
    echo "$sources" >"$state/sources.list"
    cat >>"$state/apt.conf" <<CONF
Dir::Etc::SourceList "$state/sources.list";
Dir::Etc::SourceParts "$state/sources.list.d";
Dir::Etc::Parts "$state/apt.conf.d";
CONF
  fi
  export APT_CONFIG="$state/apt.conf"
}
