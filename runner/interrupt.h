// Ctrl+C (SIGINT), SIGTERM and SIGHUP end a run cleanly: the handler only
// raises the run's stop request and ends a running tarnic with its process
// group; the program then reports the state, removes its temporary folder
// and exits with 128 + the signal (130 for Ctrl+C).
#ifndef VESSA_RUN_INTERRUPT_H
#define VESSA_RUN_INTERRUPT_H

#include <sys/types.h>

#include <atomic>

class Interrupt {
public:
    static void Install();
    // What a run watches; raised by the first signal.
    static const std::atomic<bool>* StopRequest() { return &requested; }
    static bool Requested() { return requested.load(); }
    // The signal that came, 0 if none.
    static int Signal() { return signalNumber; }
    // Ends the run as a signal would, for a failure of the program's own
    // (an output that cannot be written); Signal() stays 0.
    static void RequestStop() { requested.store(true); }
    // A child's process group to end on a signal; 0 when none runs.
    static void WatchChildGroup(pid_t group);

private:
    static void Handle(int signal);

    static std::atomic<bool> requested;
    static volatile int signalNumber;
    static volatile pid_t childGroup;
};

#endif
