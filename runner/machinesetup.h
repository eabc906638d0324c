// A fresh machine for a run: the program, the memory image and map files,
// the command line's starting values, breakpoints, start address and stack
// depth, and on top of them a test case's own.
#ifndef VESSA_RUN_MACHINESETUP_H
#define VESSA_RUN_MACHINESETUP_H

#include <cstdint>
#include <memory>

#include "commandline.h"
#include "instructionmap.h"
#include "loadedprogram.h"
#include "machine.h"
#include "memoryimage.h"
#include "testcase.h"

class MachineSetup {
public:
    MachineSetup(const LoadedProgram& program, const RunOptions& options, const MemoryImage& memory,
                 const InstructionMap& map)
        : program_(program), options_(options), memory_(memory), map_(map) {}

    // testCase may be null: the command line's values alone.
    std::unique_ptr<Machine> Build(const TestCase* testCase) const;
    // The cycle limit of that run.
    std::uint64_t MaxCycles(const TestCase* testCase) const;

private:
    const LoadedProgram& program_;
    const RunOptions& options_;
    const MemoryImage& memory_;
    const InstructionMap& map_;
};

#endif
