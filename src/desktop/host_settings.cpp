// The settings a desktop player keeps between games: scale, full screen, pause on focus loss, the pad.
#include "desktop/host_settings.h"

#include "desktop/command_line.h"

std::string hostSettingsPath() { return ""; }

HostSettings loadHostSettings() { return HostSettings{}; }

HostSettings settingsForRun(const HostSettings &kept, const CommandLine &line) {
    HostSettings run = kept;
    if (line.fullscreen) run.fullscreen = true;
    if (line.scale > 0) run.scale = line.scale;
    if (line.pad) run.pad = true;
    return run;
}

void rememberFullscreen(bool fullscreen) { (void)fullscreen; }

void rememberScale(int scale) { (void)scale; }
