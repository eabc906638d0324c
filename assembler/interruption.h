// A run ended by an interrupt, a termination request or a hang-up leaves
// no output behind that looks complete: the outputs are erased as a failed
// run erases them, and the program then ends by that same signal, so that
// its caller sees why it ended.
#ifndef TARNIC_INTERRUPTION_H
#define TARNIC_INTERRUPTION_H

#include <csignal>

class OutputFile;

class Interruption {
public:
    // Holds those signals back while the outputs are being opened, so that
    // none arrives while an output is only half set up.
    static void Hold();
    // From now on such a signal erases these outputs (closed ones are left
    // alone), and the signals held back are let in. A signal that the
    // caller had ignored (nohup, a background job) stays ignored.
    static void Watch(const OutputFile& first, const OutputFile& second);

private:
    static void Handle(int number);
    static sigset_t Signals();

    static const OutputFile* watched[2];
};

#endif
