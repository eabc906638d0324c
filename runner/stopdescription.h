// A stop worded for the user: why and where the run stopped, in the user's
// language, with the stop's fixed name ("halt", "fault", ...) untranslated
// so that it reads the same as in the reports that programs read.
#ifndef VESSA_RUN_STOPDESCRIPTION_H
#define VESSA_RUN_STOPDESCRIPTION_H

#include <cstdint>
#include <string>

#include "loadedprogram.h"
#include "stop.h"

class StopDescription {
public:
    // "halt at 0007 (multiply.src:18) after 84 cycles", with a fault's
    // reason after a colon.
    static std::string Sentence(const Stop& stop, std::uint64_t cycles, const LoadedProgram& program);
    // What went wrong in a fault: "return with the stack empty".
    static std::string FaultReason(const Fault& fault);
    // The exit code of a run that stopped so: 0, 4, 5, 7, or 128 + signal.
    static int ExitCode(const Stop& stop, int signal);
};

#endif
