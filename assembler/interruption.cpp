/*
 * Blocks the ending signals while outputs are set up, then handles them by erasing the watched
 * outputs that are open and raising the signal again. Hold comes before Watch, which unblocks the
 * signals, and the watched outputs must outlive the handlers, which keep only pointers.
 */
#include "interruption.h"

#include <signal.h>

#include "outputfile.h"

const OutputFile* Interruption::watched[2] = {nullptr, nullptr};

namespace {

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

sigset_t Interruption::Signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : kEndingSignals)
        sigaddset(&signals, number);
    return signals;
}

void Interruption::Hold()
{
    const sigset_t signals = Signals();
    sigprocmask(SIG_BLOCK, &signals, nullptr);
}

void Interruption::Watch(const OutputFile& first, const OutputFile& second)
{
    // Stored before any handler is installed, since Handle reads them.
    watched[0] = &first;
    watched[1] = &second;
    struct sigaction action {};
    action.sa_handler = Handle;
    // One handler at a time, and the default action once it has run.
    action.sa_mask = Signals();
    action.sa_flags = SA_RESETHAND;
    for (const int number : kEndingSignals) {
        struct sigaction previous {};
        if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(number, &action, nullptr);
    }
    const sigset_t signals = Signals();
    // A signal held since Hold is delivered here, so the handlers must already be in place.
    sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

void Interruption::Handle(int number)
{
    for (const OutputFile* output : watched)
        if (output != nullptr && output->IsOpen())
            output->Erase();
    // The default action now (SA_RESETHAND), as soon as the handler returns.
    raise(number);
}
