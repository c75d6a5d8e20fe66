// SIGHUP, SIGTERM and SIGINT taken as a quit request, and a closed standard output as no reason to die.
#include "desktop/quit_signals.h"

#include <csignal>

#include "floor/game_state.h"

namespace {

// A handler only notes the signal: everything else is done by the loop
// that polls next.
volatile sig_atomic_t takenSignal = 0;
volatile sig_atomic_t pendingQuits = 0;
int requestedQuit = 0;

int (*innerSource)(SDL_Event *) = nullptr;
void (*onQuit)() = nullptr;

extern "C" void noteQuitSignal(int signal) {
#ifdef _WIN32
    // Windows puts the default back before calling a handler.
    ::signal(signal, noteQuitSignal);
#endif
    takenSignal = signal;
    pendingQuits = pendingQuits + 1;
}

void catchOne(int signal) {
#ifdef _WIN32
    ::signal(signal, noteQuitSignal);
#else
    struct sigaction action = {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted: a read or write the signal lands in goes on as if none came.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
#endif
}

int signalledEvents(SDL_Event *event) {
    if (pendingQuits > 0) {
        pendingQuits = pendingQuits - 1;
        if (onQuit != nullptr) onQuit();
        *event = SDL_Event{};
        event->type = SDL_QUIT;
        return 1;
    }
    return innerSource(event);
}

} // namespace

void catchQuitSignals() {
    catchOne(SIGINT);
    catchOne(SIGTERM);
#ifndef _WIN32
    catchOne(SIGHUP);
    signal(SIGPIPE, SIG_IGN);
#endif
}

int quitSignalTaken() { return takenSignal; }

void requestQuit(int why) {
    if (requestedQuit != 0) return;
    requestedQuit = why;
    pendingQuits = pendingQuits + 1;
}

int quitRequested() { return requestedQuit; }

void quitOnSignals(int (*inner)(SDL_Event *event), void (*noticed)()) {
    // Put in place twice, it would poll itself for ever.
    if (inner == signalledEvents) inner = innerSource;
    innerSource = inner;
    onQuit = noticed;
    game.eventSource = signalledEvents;
}
