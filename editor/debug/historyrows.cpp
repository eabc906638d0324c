#include "debug/historyrows.h"

#include <algorithm>

#include "journal.h"

namespace {

// Collects what each microinstruction changed.
class Collector : public StepObserver {
public:
    explicit Collector(std::vector<StepRecord>& rows) : rows(rows) {}
    void OnStep(const StepRecord& record) override { rows.push_back(record); }

private:
    std::vector<StepRecord>& rows;
};

}  // namespace

HistoryRows::HistoryRows(const Machine& running, const ControlStore& store, std::uint64_t latest)
    : machine(running), scratch(std::make_unique<Machine>(store, running.Settings())), now(running.Cycles())
{
    scratch->SetMap(running.Map());
    first = now - running.JournalDepth() + 1;
    last = std::max(latest, now);
    scratch->EditState() = running.State();
    scratchAt = now;
}

void HistoryRows::MoveTo(std::uint64_t cycle)
{
    // The journal leads back only from where the machine stands: the
    // scratch machine starts again from there when that is nearer, or when
    // it stands beyond it and has to go back.
    const bool fromNow = cycle < scratchAt ? scratchAt > now : cycle <= now && now - cycle < cycle - scratchAt;
    if (fromNow) {
        scratch->EditState() = machine.State();
        scratchAt = now;
    }
    while (scratchAt < cycle) {
        // Only a halt bit stops a run of the history before its end.
        RunLimits limits;
        limits.maxCycles = cycle - scratchAt;
        const std::uint64_t before = scratch->Cycles();
        const Stop stop = scratch->Run(limits);
        scratchAt += scratch->Cycles() - before;
        if (stop.kind != StopKind::halt && stop.kind != StopKind::cycleLimit)
            return;
    }
    const Journal& journal = *machine.GetJournal();
    MachineState& state = scratch->EditState();
    for (; scratchAt > cycle; --scratchAt)
        Journal::Undo(journal.FromNewest(static_cast<std::size_t>(now - scratchAt)), state);
}

void HistoryRows::Fill(std::uint64_t from)
{
    block.clear();
    blockFirst = from;
    MoveTo(from - 1);
    const std::uint64_t end = std::min(last, from + kBlock - 1);
    Collector collector(block);
    for (std::uint64_t cycle = from; cycle <= end && scratchAt == cycle - 1; ++cycle) {
        const std::size_t had = block.size();
        scratch->Step(&collector);
        // Every microinstruction of the history was carried out once; only
        // a fault is not, and is not told, which ends the block here.
        if (block.size() == had)
            break;
        block.back().cycle = cycle;
        ++scratchAt;
    }
}

const StepRecord& HistoryRows::Row(std::uint64_t cycle)
{
    if (block.empty() || cycle < blockFirst || cycle >= blockFirst + block.size()) {
        const std::uint64_t from = std::max(first, cycle - (cycle - first) % kBlock);
        Fill(from);
    }
    if (cycle - blockFirst < block.size())
        return block[cycle - blockFirst];
    // Past a block cut short, which a history the machine made itself never
    // is: a row that changed nothing.
    unknown = StepRecord{};
    unknown.cycle = cycle;
    unknown.next = 1;
    return unknown;
}

const StepRecord* HistoryRows::Cached(std::uint64_t cycle) const
{
    return cycle >= blockFirst && cycle - blockFirst < block.size() ? &block[cycle - blockFirst] : nullptr;
}
