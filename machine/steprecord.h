// What one carried-out microinstruction changed, for a trace: each part of
// the state whose value differs afterwards, with the value before and
// after. A write of the value already there is no change and not listed.
// Fixed size, so that tracing allocates nothing per step.
#ifndef VESSA_STEPRECORD_H
#define VESSA_STEPRECORD_H

#include <cstdint>

struct StateChange {
    enum class Part {
        reg,      // index: the register number
        q,
        mar,
        ir,
        memory,   // index: the word's address
        uflag,
        mflag,
        counter,
        push,     // after: the address pushed; index: the new depth
        pop,      // before: the address popped; index: the new depth
    };

    Part part;
    unsigned index;
    unsigned before;
    unsigned after;
};

struct StepRecord {
    static constexpr int kMaxChanges = 10;

    std::uint64_t cycle;    // the microinstruction's number, from 1 after a reset
    std::uint16_t address;  // where it was
    std::uint16_t next;     // where the machine goes on
    int count;              // changes[0..count)
    StateChange changes[kMaxChanges];
};

// Told about every microinstruction a run or a step carries out, after it
// has been carried out (so not about one that faults).
class StepObserver {
public:
    virtual ~StepObserver() = default;
    virtual void OnStep(const StepRecord& record) = 0;
};

#endif
