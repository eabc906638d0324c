// The Vessa II running a microprogram: its state, one microinstruction at a
// time or a run to a stop, and stepping back through a journal of what each
// microinstruction overwrote.
//
// Use:
//     Machine machine(store);             // predecodes the control store once
//     machine.SetMap(map);                // before jmap is used
//     machine.LoadMemory(image);
//     machine.EditState().registers[1] = 7;
//     Stop stop = machine.Run({});        // RunLimits: cycles, interruption
//     machine.State(); machine.Cycles();
//
// One thread at a time uses a machine: a window that runs it on a worker
// thread reads the state once the run has stopped. Only the stop request
// crosses threads.
//
// Every microinstruction reads the state as it was when it began and writes
// at its end, all together. A fault writes nothing. Readings taken where the
// machine's description leaves room:
// - A fetch from an empty address faults at that address; so does a start
//   address that is empty.
// - The next address p + 1 of the microinstruction at 4095 lies beyond the
//   store: an address-out-of-range fault, like a target beyond 4095. Only
//   the address the sequencer actually takes is checked: a jump not taken
//   to 5000 is no fault.
// - A call's push on a full stack and a return's pop on an empty one fault
//   only when the condition holds (the operation is then carried out).
// - Several faults at once: a field value never assembled is reported
//   first (in the order seq, aluDst, shift, flag, y), then the sequencer's.
// - The breakpoint (halt) bit stops after its microinstruction even when
//   the next address is empty: the fault comes when the run goes on.
// - A breakpoint address set with SetBreakpoint stops a run before that
//   microinstruction, also when the run starts there (a breakpoint on the
//   start address stops before anything runs); continuing from a
//   breakpoint asks to pass it (RunLimits::passBreakpointAtStart).
// - The cycle limit counts the microinstructions of one Run call.
// - A call at 4095 would push 4096, which no 12-bit stack entry holds: an
//   address-out-of-range fault at the call.
// - Bits 45, 44 and 39 of the control word belong to no field and are not
//   looked at.
// - The status that flag 4 and 5 load is the ALU's, of F before a shift.
// - Only jump, call and ret test the condition; loop, ldcount, jmap and
//   jmpz ignore ccen and cc.
// - A pc edited beyond 4095 is an address-out-of-range fault when the run
//   starts, before anything runs.
#ifndef VESSA_MACHINE_H
#define VESSA_MACHINE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "controlstore.h"
#include "instructionmap.h"
#include "machinestate.h"
#include "memoryimage.h"
#include "steprecord.h"
#include "stop.h"

struct MachineSettings {
    std::uint16_t startAddress = 0;  // the pc after a reset
    unsigned stackCapacity = 5;      // 0 to MachineState::kMaxStackDepth
    // Where the instruction register keeps the operation code and the A and
    // B register fields (4 bits each); the code is at most 8 bits wide.
    unsigned opcodeShift = 8;
    unsigned opcodeBits = 8;
    unsigned fieldAShift = 4;
    unsigned fieldBShift = 0;
};

struct RunLimits {
    std::uint64_t maxCycles = 10'000'000;  // microinstructions this run may carry out
    // Checked between groups of microinstructions: set from another thread
    // (or a signal handler) to end the run with an interrupted stop.
    const std::atomic<bool>* stopRequest = nullptr;
    // Carry out the microinstruction at pc even when it has a breakpoint:
    // going on from a breakpoint stop.
    bool passBreakpointAtStart = false;
};

class Journal;

class Machine {
public:
    // 250 MB (238 MiB) of history at 20 bytes a microinstruction.
    static constexpr std::size_t kDefaultJournalSteps = 12'500'000;

    explicit Machine(const ControlStore& store, const MachineSettings& settings = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const MachineSettings& Settings() const { return settings_; }

    // Everything to 0 (memory too), pc to the start address, the stack
    // empty, the cycle count 0, the journal emptied. Map and breakpoints stay.
    void Reset();

    const MachineState& State() const { return state_; }
    // For setting values before or between runs; empties the journal, whose
    // history would no longer lead to the state.
    MachineState& EditState();
    void LoadMemory(const MemoryImage& image);
    void SetMap(const InstructionMap& map) { map_ = map; }
    const InstructionMap& Map() const { return map_; }

    std::uint64_t Cycles() const { return cycles_; }

    void SetBreakpoint(unsigned address, bool on);
    bool HasBreakpoint(unsigned address) const;
    void ClearBreakpoints();

    // Carries out the microinstruction at pc, ignoring breakpoint addresses.
    // Answers the stop it causes (halt bit or fault), none when it simply ran.
    std::optional<Stop> Step(StepObserver* observer = nullptr);

    // Carries out microinstructions until one stops the run.
    Stop Run(const RunLimits& limits, StepObserver* observer = nullptr);

    // History for stepping back: off until enabled. Keeps at most maxSteps
    // microinstructions, dropping the oldest. Disabling frees it.
    void EnableJournal(bool on, std::size_t maxSteps = kDefaultJournalSteps);
    bool JournalEnabled() const { return journal_ != nullptr; }
    // How many microinstructions can be undone.
    std::size_t JournalDepth() const;
    // Undoes the last count microinstructions (as many as the journal has);
    // answers how many it undid. The cycle count goes back with them.
    std::size_t StepBack(std::size_t count = 1);
    // The history itself, for reading it without undoing; nullptr while off.
    const Journal* GetJournal() const { return journal_.get(); }

    // The predecoded microinstruction; public for the machine's own code.
    struct Decoded;

private:
    template <bool kJournal, bool kObserve>
    Stop RunLoop(std::uint64_t maxCycles, const std::atomic<bool>* stopRequest, bool skipFirstBreakpoint,
                 StepObserver* observer);

    MachineSettings settings_;
    std::unique_ptr<Decoded[]> program_;  // ControlStore::kSize entries
    std::vector<bool> breakpoints_;
    InstructionMap map_;
    MachineState state_;
    std::uint64_t cycles_ = 0;
    std::unique_ptr<Journal> journal_;
};

#endif
