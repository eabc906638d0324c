// The microprogram a run uses, as loaded from a .mic file or assembled from
// a source, and where each address came from: "prog.src:18" for a source,
// "line 18" for a .mic with its listing beside it, nothing without one.
#ifndef VESSA_RUN_LOADEDPROGRAM_H
#define VESSA_RUN_LOADEDPROGRAM_H

#include <string>

#include "controlstore.h"

struct LoadedProgram {
    ControlStore store;
    std::string sourceName;  // the source's path as given; "" for a .mic
    bool hasListing = false;

    // The source line of the statement at address, 0 when unknown.
    int Line(unsigned address) const;
    // "prog.src:18", "line 18" or "".
    std::string Where(unsigned address) const;
};

#endif
