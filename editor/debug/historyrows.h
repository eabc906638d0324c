// The rows of the history of a run: for each cycle the journal still
// leads back to, and for those the machine went back from, the
// microinstruction's address and what it changed. The journal keeps only
// the state before each microinstruction, so a row is worked out by
// carrying the microinstruction out again on a machine of its own, from
// the state undone to that point; rows are made a block at a time, as the
// list shows them, so that a history of millions costs only the rows in
// sight.
#ifndef KESTREL_HISTORYROWS_H
#define KESTREL_HISTORYROWS_H

#include <cstdint>
#include <memory>
#include <vector>

#include "controlstore.h"
#include "machine.h"
#include "steprecord.h"

class HistoryRows {
public:
    // Rows made at once around the one asked for.
    static constexpr std::uint64_t kBlock = 64;

    // The history of machine, which stands at a stop, up to latest, the
    // cycle a command reached before the machine went back from it (no
    // less than where it stands). machine is read again only for rows.
    HistoryRows(const Machine& machine, const ControlStore& store, std::uint64_t latest);

    // The cycles that have rows, first to last; none when first > last.
    std::uint64_t First() const { return first; }
    std::uint64_t Last() const { return last; }
    // The row of cycle, First() to Last(); its cycle field is the cycle.
    const StepRecord& Row(std::uint64_t cycle);
    // The row of cycle when it is already made, without touching the
    // machine; nullptr otherwise.
    const StepRecord* Cached(std::uint64_t cycle) const;

private:
    // Brings the scratch machine to the state after cycle.
    void MoveTo(std::uint64_t cycle);
    void Fill(std::uint64_t from);

    const Machine& machine;
    std::unique_ptr<Machine> scratch;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t now = 0;       // the cycle the machine stands at
    std::uint64_t scratchAt = 0; // the cycle the scratch machine stands after
    std::uint64_t blockFirst = 0;
    std::vector<StepRecord> block;
    StepRecord unknown{};
};

#endif
