// The end of a run for its reader: a summary for people (why and where it
// stopped, the cycles, and every register and memory word that is not
// zero) or one JSON object for programs.
#ifndef VESSA_RUN_STATEREPORT_H
#define VESSA_RUN_STATEREPORT_H

#include <cstdint>
#include <string>

#include "loadedprogram.h"
#include "machinestate.h"
#include "stop.h"

class StateReport {
public:
    static std::string Summary(const Stop& stop, std::uint64_t cycles, const MachineState& state,
                               const LoadedProgram& program);
    // The keys stop, address, cycles, pc, registers, q, mar, ir, uflag,
    // mflag, counter, stack and memory, plus line (the stop's source line
    // or null) and, for a fault, fault (its kind, field and value).
    static std::string Json(const Stop& stop, std::uint64_t cycles, const MachineState& state,
                            const LoadedProgram& program);
    // The JSON members of the stop alone ("stop": ..., "address": ...,
    // "line": ..., "cycles": ..., and "fault" for a fault), without braces.
    static std::string JsonStop(const Stop& stop, std::uint64_t cycles, const LoadedProgram& program);
    // "Z N" for a status register's set flags, "-" for none.
    static std::string FlagLetters(unsigned flags);
};

#endif
