// watchpost-costcurve: the cost of a long game, minute by minute, as threats fill the agent table.
//
// One fixed-seed game with no shots on a virtual clock of 16 ms frames. In a
// real game nobody guards the VIPs, so a threat soon catches one and the game
// ends; here each catch's verdict is drawn, dismissed and then ignored, so
// the game goes on and the threats pile up until the table is full. Each
// frame is taken apart: first all of its drawing (city view, agents, HUD,
// present), then its ticks (every agent stepped, the camera pan, the spawn
// schedule), each timed in the thread's CPU time. Per game minute the tool writes
// one CSV row: the mean cost of a frame's drawing and of one tick, and the
// agents in use at the minute's end.
#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "play/camera.h"
#include "record/checked_output.h"
#include "play/frame.h"
#include "shell/assets.h"
#include "shell/game_over.h"
#include "floor/game_state.h"
#include "desktop/output_paths.h"
#include "desktop/quit_signals.h"
#include "loading/data_paths.h"
#include "desktop/program_options.h"
#include "sim/steering.h"
#include "view/agent_draw.h"
#include "view/city_view.h"
#include "view/hud.h"
#include "view/view_origin.h"

namespace {

uint32_t clockNow = 1000;

Uint32 virtualClock() { return clockNow; }
void virtualPause(Uint32 ms) { clockNow += ms; }

// The verdict screen's only input: a release that asks for another game,
// taken once its first half second has passed on the virtual clock.
int dismissVerdict(SDL_Event *event) {
    // Every other look finds the queue empty, so the screen pauses between.
    static bool give = false;
    give = !give;
    if (!give) return 0;
    *event = SDL_Event{};
    event->type = SDL_KEYUP;
    event->key.keysym.sym = SDLK_RETURN;
    return 1;
}

// The thread's own CPU time, not the wall clock: on a shared machine the
// wall clock also counts whatever else is running.
double cpuMicroseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

} // namespace

int main(int argc, char **argv) {
    const ProgramUsage usage = {"watchpost-costcurve",
                                "usage: watchpost-costcurve OUT.csv [MINUTES (60)] [SEED (1)]\n"
                                "Plays one long game with no shots and writes, per game minute, the cost of a frame's\n"
                                "drawing and of a tick and the agents in use to OUT.csv. Run it in the folder that holds data/.\n"};
    const char *operands[3] = {nullptr, nullptr, nullptr};
    if (readOperands(usage, argc, argv, operands, 3, "too many arguments") == 0) refuseCommandLine(usage, "no output file given");
    char problem[240];
    unsigned long long minutesValue = 60;
    unsigned long long seedValue = 1;
    if ((operands[1] != nullptr && !wholeNumberArg("MINUTES", operands[1], 1, 100000, &minutesValue, problem, sizeof problem)) ||
        (operands[2] != nullptr && !wholeNumberArg("SEED", operands[2], 0, UINT32_MAX, &seedValue, problem, sizeof problem))) {
        refuseCommandLine(usage, problem);
    }
    const int minutes = static_cast<int>(minutesValue);
    const unsigned seed = static_cast<unsigned>(seedValue);
    const char *outPath = operands[0];
    checkedOutputProgram = "watchpost-costcurve";
    catchQuitSignals();
    // The curve may be none of the data files the game it plays reads.
    ProgramFile files[9] = {{outPath, true}};
    for (int i = 0; i < 8; i++) files[1 + i] = {gameDataFiles[i], false};
    refuseClashingOutputs(usage.program, files, 9, nullptr);
    CheckedOutput out;
    if (!openChecked(&out, outPath, "w")) return 1;

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) < 0 || (game.screen = SDL_SetVideoMode(320, 240, 16, 0)) == nullptr) {
        fprintf(stderr, "watchpost-costcurve: SDL: %s\n", SDL_GetError());
        return 1;
    }
    game.tickSource = virtualClock;
    game.pauseSource = virtualPause;
    game.eventSource = dismissVerdict;
    srand(seed);
    loadAssets(); // prepares the game as the title screen would
    game.gameStartTicks = clockNow;
    game.simClock = static_cast<int32_t>(clockNow);

    printChecked(&out, "minute,agents_in_use,threats,pedestrians,vips,draw_us_per_frame,tick_us,catches\n");
    double drawUs = 0;
    double tickUs = 0;
    long frames = 0;
    long ticks = 0;
    int catches = 0;
    for (int minute = 1; minute <= minutes;) {
        // A quit signal ends the curve after its last whole minute, the file
        // closed: every line in it is whole, and the status says it stopped.
        if (quitSignalTaken() != 0) {
            bool kept = closeChecked(&out);
            fprintf(stderr, "watchpost-costcurve: stopped by signal %d: %s %s the first %d minutes\n", quitSignalTaken(), outPath,
                    kept ? "holds" : "is incomplete; it was to hold", minute - 1);
            return 128 + quitSignalTaken();
        }
        clockNow += 16;
        game.profiledAgent = nullptr;
        game.frameCount++;
        int32_t owed = static_cast<int32_t>(clockNow - static_cast<uint32_t>(game.simClock)) / 10;

        double start = cpuMicroseconds();
        updateCameraView();
        ViewOrigin origin = swayedCityOrigin();
        renderCityView(game.cityMap, origin.x, origin.y, game.zoom);
        for (int i = 0; i < game.agentCapacity; i++) drawAgent(&game.agents[i]);
        drawHud();
        SDL_UpdateRect(game.screen, 0, 0, 320, 240);
        drawUs += cpuMicroseconds() - start;
        frames++;

        const uint32_t frameNow = clockNow;
        start = cpuMicroseconds();
        for (int32_t s = 0; s < owed; s++) {
            for (int i = 0; i < game.agentCapacity; i++) {
                stepAgent(&game.agents[i]);
                if (!game.gameRunning) {
                    // A catch: the verdict is shown at once, as the main
                    // loop would; the game goes on as if nobody had looked,
                    // on the clock it had.
                    showPendingVerdict();
                    catches++;
                    game.gameRunning = 1;
                    clockNow = frameNow;
                }
            }
            stepCameraPan();
            runSpawnSchedule();
            game.simClock = static_cast<int32_t>(static_cast<uint32_t>(game.simClock) + 10u);
        }
        tickUs += cpuMicroseconds() - start;
        ticks += owed;

        if (static_cast<uint32_t>(game.simClock) - game.gameStartTicks >= static_cast<uint32_t>(minute) * 60000u) {
            int counts[5] = {};
            int inUse = 0;
            for (int i = 0; i < game.agentCapacity; i++) {
                int kind = game.agents[i].kind;
                if (kind == Free) continue;
                inUse++;
                if (kind >= Threat && kind <= MissMarker) counts[kind]++;
            }
            printChecked(&out, "%d,%d,%d,%d,%d,%.2f,%.2f,%d\n", minute, inUse, counts[Threat], counts[Pedestrian], counts[Vip],
                    drawUs / static_cast<double>(frames), tickUs / static_cast<double>(ticks > 0 ? ticks : 1), catches);
            // A curve that cannot be kept is not worth the hour it takes.
            if (!flushChecked(&out)) {
                fprintf(stderr, "watchpost-costcurve: %s is incomplete: it holds the first %d minutes\n", outPath, minute - 1);
                return 1;
            }
            fprintf(stderr, "minute %d: %d agents in use\n", minute, inUse);
            drawUs = tickUs = 0;
            frames = ticks = 0;
            catches = 0;
            minute++;
        }
    }
    if (!closeChecked(&out)) {
        fprintf(stderr, "watchpost-costcurve: %s is incomplete\n", outPath);
        return 1;
    }
    return 0;
}
