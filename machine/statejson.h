// A stopped run as one JSON object, for programs to read: the object that
// vessa-run --json prints and that Kestrel saves, the same in both.
//     {"stop", "address", "line", "cycles", ["fault"], "pc", "registers",
//      "q", "mar", "ir", "uflag", "mflag", "counter", "stack", "memory"}
// line is the stop's source line from the listing, or null; memory holds
// the words that are not 0, keyed by four upper-case hexadecimal digits.
#ifndef VESSA_STATEJSON_H
#define VESSA_STATEJSON_H

#include <cstdint>
#include <string>

#include "controlstore.h"
#include "machinestate.h"
#include "stop.h"

class StateJson {
public:
    // The whole object, with a line end after it.
    static std::string Object(const Stop& stop, std::uint64_t cycles, const MachineState& state,
                              const ControlStore& store);
    // The members of the stop alone ("stop": ..., "address": ..., "line":
    // ..., "cycles": ..., and "fault" for a fault), without braces.
    static std::string StopMembers(const Stop& stop, std::uint64_t cycles, const ControlStore& store);
};

#endif
