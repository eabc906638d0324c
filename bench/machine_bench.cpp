// Times the machine on a microprogram that never halts: each run starts
// from a reset and carries out a fixed number of microinstructions, timed
// from the call that starts the run to its stop, as vessa-run makes it.
// Beside it, in the same process and turn by turn, a bare loop that only
// fetches a predecoded entry and follows its next address, through a table
// of the same entries: the cost of the loop alone.
// Usage: machine_bench PROGRAM.mic [microinstructions per run]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

#include "decoded.h"
#include "machine.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The store's entries in order, the last one leading back to the first.
std::vector<Machine::Decoded> BareTable(const ControlStore& store)
{
    std::vector<Machine::Decoded> table;
    for (unsigned address = 0; address < ControlStore::kSize && store.IsPresent(address); ++address)
        table.push_back(Machine::Decoded::From(store.At(address), address));
    table.back().next = 0;
    return table;
}

double BareLoop(const std::vector<Machine::Decoded>& table, std::uint64_t steps, unsigned& pc)
{
    const Machine::Decoded* const entries = table.data();
    const Clock::time_point start = Clock::now();
    unsigned at = pc;
    for (std::uint64_t i = 0; i < steps; ++i)
        at = entries[at].next;
    const double seconds = Seconds(start);
    pc = at;
    return seconds;
}

double MachineRun(Machine& machine, std::uint64_t steps, bool& ranAll)
{
    machine.Reset();
    const Clock::time_point start = Clock::now();
    const Stop stop = machine.Run(RunLimits{steps, nullptr});
    const double seconds = Seconds(start);
    ranAll = stop.kind == StopKind::cycleLimit && machine.Cycles() == steps;
    return seconds;
}

long PeakKiB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM.mic [microinstructions per run]\n", argv[0]);
        return 1;
    }
    const std::uint64_t steps = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 200'000'000;
    ControlStore store;
    LoadError error;
    if (!store.Load(argv[1], "", error) || !store.IsPresent(0)) {
        std::fprintf(stderr, "%s: cannot load (line %d)\n", argv[1], error.line);
        return 2;
    }
    const std::vector<Machine::Decoded> table = BareTable(store);
    Machine plain(store);
    Machine journalled(store);
    journalled.EnableJournal(true);

    constexpr int kRounds = 5;
    std::vector<double> bare, run, journal;
    unsigned pc = 0;
    bool ranAll = true;
    long peakPlain = 0;
    for (int round = 0; round < kRounds; ++round) {
        bare.push_back(BareLoop(table, steps, pc));
        bool ran = false;
        run.push_back(MachineRun(plain, steps, ran));
        ranAll = ranAll && ran;
        if (round == 0)
            peakPlain = PeakKiB();
        journal.push_back(MachineRun(journalled, steps, ran));
        ranAll = ranAll && ran;
    }
    if (!ranAll) {
        std::fprintf(stderr, "the program stopped before the cycle limit\n");
        return 3;
    }
    // The median of the rounds: one slow round (another process on the
    // core) moves it little.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double bareRate = steps / median(bare);
    const double runRate = steps / median(run);
    const double journalRate = steps / median(journal);
    std::printf("%llu microinstructions per run, each timed from the call that starts it to its stop;\n"
                "median of %d rounds, one core (bare loop ended at %u)\n",
                static_cast<unsigned long long>(steps), kRounds, pc);
    std::printf("bare loop (fetch, follow next): %8.1f million/s\n", bareRate / 1e6);
    std::printf("machine, no journal:            %8.1f million/s  (%.2f of the bare loop)\n", runRate / 1e6,
                runRate / bareRate);
    std::printf("machine, journal on:            %8.1f million/s  (%.2f of the bare loop, %.2f of no journal)\n",
                journalRate / 1e6, journalRate / bareRate, journalRate / runRate);
    std::printf("peak memory: %ld KiB before the journal's first run, %ld KiB after (journal of %zu entries)\n",
                peakPlain, PeakKiB(), journalled.JournalDepth());
    return 0;
}
