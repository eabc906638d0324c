// A fresh machine for a run: the program, the memory image and the
// instruction map, the starting values, breakpoints, start address and
// stack depth every run of it shares, and on top of them a test case's own.
#ifndef VESSA_MACHINESETUP_H
#define VESSA_MACHINESETUP_H

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "controlstore.h"
#include "instructionmap.h"
#include "machine.h"
#include "memoryimage.h"
#include "runbounds.h"
#include "statefield.h"
#include "testcase.h"

// What every run of a program starts from.
struct RunStart {
    std::vector<StartValue> values;  // in order: a later one for the same field wins
    std::optional<unsigned> start;
    std::vector<unsigned> breakpoints;
    std::uint64_t maxCycles = RunBounds::kDefaultMaxCycles;
    unsigned stackDepth = RunBounds::kDefaultStackDepth;
};

class MachineSetup {
public:
    MachineSetup(const ControlStore& store, const RunStart& start, const MemoryImage& memory,
                 const InstructionMap& map)
        : store_(store), start_(start), memory_(memory), map_(map) {}

    // testCase may be null: the shared values alone.
    std::unique_ptr<Machine> Build(const TestCase* testCase) const;
    // The cycle limit of that run.
    std::uint64_t MaxCycles(const TestCase* testCase) const;

private:
    const ControlStore& store_;
    const RunStart& start_;
    const MemoryImage& memory_;
    const InstructionMap& map_;
};

#endif
