// The parts of the machine's state a user names on the command line and in
// test files: r0-r63, q, mar, ir, uflag, mflag, counter and pc, each with
// its width, read and written by name.
#ifndef VESSA_STATEFIELD_H
#define VESSA_STATEFIELD_H

#include <optional>
#include <string>
#include <string_view>

#include "machinestate.h"

class StateField {
public:
    enum class Kind { reg, q, mar, ir, uflag, mflag, counter, pc };

    // The field of that name (case does not matter), or none.
    static std::optional<StateField> Named(std::string_view name);
    // The same for a field a run can be given a starting value in: any but
    // pc, which the start address sets.
    static std::optional<StateField> Settable(std::string_view name);

    Kind kind() const { return kind_; }
    // The largest value it holds: 0xFFFF, 0xF for the flags, 0xFFF for pc.
    unsigned Maximum() const;
    unsigned Get(const MachineState& state) const;
    void Set(MachineState& state, unsigned value) const;
    // Its name as users write it: "r5", "q", "uflag".
    std::string Name() const;

private:
    StateField(Kind kind, unsigned index) : kind_(kind), index_(index) {}

    Kind kind_;
    unsigned index_;  // the register number for reg
};

// A value a run starts with, as a command line or a test case gives it.
struct StartValue {
    StateField field;
    unsigned value;
};

#endif
