#include "interrupt.h"

#include <signal.h>

#include <initializer_list>

std::atomic<bool> Interrupt::requested{false};
volatile int Interrupt::signalNumber = 0;
volatile pid_t Interrupt::childGroup = 0;

void Interrupt::Handle(int signal)
{
    if (signalNumber == 0)
        signalNumber = signal;
    requested.store(true);
    const pid_t group = childGroup;
    if (group > 0)
        kill(-group, SIGTERM);
}

void Interrupt::Install()
{
    struct sigaction action {};
    action.sa_handler = Handle;
    sigemptyset(&action.sa_mask);
    // Reads and waits that a signal breaks off go on; the program looks at
    // the request between them.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // An output whose reader has gone shows as a failed write, so that the
    // program ends through its own way out, which says nothing of it.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

void Interrupt::WatchChildGroup(pid_t group)
{
    childGroup = group;
    // A signal that came while the child was being started.
    if (group > 0 && requested.load())
        kill(-group, SIGTERM);
}
