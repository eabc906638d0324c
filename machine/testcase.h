// One case of a test file: where the run starts from, and what must hold
// when it stops. Everything a case does not name is left as a fresh
// machine has it (starting values) or unchecked (expectations).
#ifndef VESSA_TESTCASE_H
#define VESSA_TESTCASE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "statefield.h"
#include "stop.h"

struct MemoryWords {
    unsigned address;
    std::vector<unsigned> words;  // at address, address + 1, ...
};

struct Expectation {
    enum class Kind { field, memory, stack, stop, address, cycles };
    enum class Relation { equal, atMost, atLeast };

    Kind kind = Kind::field;
    int line = 0;                      // in the test file
    std::optional<StateField> field;   // for field
    MemoryWords memory{0, {}};         // for memory; the entries, oldest first, for stack
    StopKind stop = StopKind::halt;    // for stop
    Relation relation = Relation::equal;
    std::uint64_t number = 0;          // the value for field, address, cycles
};

struct TestCase {
    std::string name;
    int line = 0;  // of its "case" line
    std::vector<StartValue> values;
    std::vector<MemoryWords> memory;
    std::vector<std::pair<unsigned, unsigned>> map;  // operation code, address
    std::optional<unsigned> start;
    std::vector<unsigned> breakpoints;
    std::optional<std::uint64_t> maxCycles;
    std::vector<Expectation> expectations;
};

#endif
