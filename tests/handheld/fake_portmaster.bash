# A stand-in of a handheld's PortMaster folders for the launch checks: sourced, not run.

# fake_portmaster FOLDER PORT DEVICE_ARCH: the port unpacked into FOLDER/roms/ports/ and a
# control.txt of our own in FOLDER/PortMaster/ (the variables and helpers a launch script
# uses; pm_finish leaves FOLDER/pm_finish). The caller writes FOLDER/PortMaster/gptokeyb.
fake_portmaster() {
  local fake=$1 port=$2 arch=$3
  rm -rf "$fake"
  mkdir -p "$fake/roms/ports" "$fake/PortMaster"
  cp -a "$port/." "$fake/roms/ports/"
  cat >"$fake/PortMaster/control.txt" <<CONTROL
# A stand-in of PortMaster's control.txt: the variables and helpers a launch script uses.
directory="${fake#/}/roms"
DEVICE_ARCH=$arch
CFW_NAME=TestFirmware
ESUDO=""
GPTOKEYB="$fake/PortMaster/gptokeyb"
get_controls() { sdl_controllerconfig="03000000000000000000000000000000,Stand-in pad,a:b0,b:b1,platform:Linux,"; }
pm_finish() { echo finished > "$fake/pm_finish"; }
CONTROL
}
