/*
 * Builds a machine for a test case, runs it within the case's limits, and turns each expectation
 * that fails into a Mismatch. Run records the stop, cycles, pc and time first, then hands the
 * finished machine to the public Compare, which passes the expectations one by one to the private
 * one. The helpers above them render one value in two forms, a text for people and a JSON value
 * for programs. Both Compare methods only append to the result, so the caller supplies one without
 * old mismatches.
 */
#include "caserunner.h"

#include <chrono>

#include "jsontext.h"
#include "textformat.h"

namespace {

const auto Format = TextFormat::Printf;

// Hexadecimal and decimal side by side: 31 gives "0x001F (31)".
std::string Word(unsigned value)
{
    return Format("0x%04X (%u)", value, value);
}

// A status register as the summary shows it: "9 (Z C)".
std::string Flags(unsigned value)
{
    return Format("%X (%s)", value, TextFormat::FlagLetters(value).c_str());
}

// The entries 16 and 32 give "0010 0020"; no entries give a word rather than a blank, so the
// report still shows something.
std::string Addresses(const std::vector<unsigned>& entries)
{
    if (entries.empty())
        return "empty";
    std::string text;
    for (unsigned entry : entries)
        text += Format(text.empty() ? "%04X" : " %04X", entry);
    return text;
}

// The entries 16 and 32 give "[16, 32]", and no entries give "[]", which is still valid JSON.
std::string JsonArray(const std::vector<unsigned>& entries)
{
    std::string json = "[";
    for (std::size_t i = 0; i < entries.size(); ++i)
        json += Format(i == 0 ? "%u" : ", %u", entries[i]);
    return json + "]";
}

const char* RelationText(Expectation::Relation relation)
{
    switch (relation) {
    case Expectation::Relation::atMost: return "<=";
    case Expectation::Relation::atLeast: return ">=";
    case Expectation::Relation::equal: break;
    }
    return "=";
}

// The expected value is the bound and the actual one is tested against it: atMost with 500
// expected holds for 500 and fails for 501.
bool Holds(Expectation::Relation relation, std::uint64_t expected, std::uint64_t actual)
{
    switch (relation) {
    case Expectation::Relation::atMost: return actual <= expected;
    case Expectation::Relation::atLeast: return actual >= expected;
    case Expectation::Relation::equal: break;
    }
    return actual == expected;
}

}  // namespace

// Checks one expectation. A case that holds returns early; one that fails fills in mismatch and
// breaks out to the push at the end.
void CaseRunner::Compare(const Expectation& expectation, const Machine& machine, const Stop& stop,
                         CaseResult& result)
{
    const MachineState& state = machine.State();
    Mismatch mismatch;
    mismatch.relation = RelationText(expectation.relation);
    mismatch.line = expectation.line;
    switch (expectation.kind) {
    case Expectation::Kind::field: {
        const unsigned actual = expectation.field->Get(state);
        if (actual == expectation.number)
            return;
        mismatch.what = expectation.field->Name();
        // A field whose largest value is 0xF is shown as a set of flags, any other as a word; the
        // JSON values stay plain numbers either way.
        const bool flags = expectation.field->Maximum() == 0xF;
        mismatch.expected = flags ? Flags(static_cast<unsigned>(expectation.number))
                                  : Word(static_cast<unsigned>(expectation.number));
        mismatch.actual = flags ? Flags(actual) : Word(actual);
        mismatch.expectedJson = std::to_string(expectation.number);
        mismatch.actualJson = std::to_string(actual);
        break;
    }
    case Expectation::Kind::memory:
        // Each word on its own, so that the report names the one that differs.
        for (std::size_t i = 0; i < expectation.memory.words.size(); ++i) {
            const unsigned address = expectation.memory.address + static_cast<unsigned>(i);
            const unsigned actual = state.memory[address];
            const unsigned expected = expectation.memory.words[i];
            if (actual == expected)
                continue;
            // A copy, so that each differing word starts with the relation and line set above and
            // nothing from the word before.
            Mismatch word = mismatch;
            word.what = Format("mem[%04X]", address);
            word.expected = Word(expected);
            word.actual = Word(actual);
            word.expectedJson = std::to_string(expected);
            word.actualJson = std::to_string(actual);
            result.mismatches.push_back(word);
        }
        // Returns instead of breaking: the differing words are already in the result, and the
        // final push would add a mismatch with no name.
        return;
    case Expectation::Kind::stack: {
        // Only the first stackDepth entries are in use; what lies beyond them is left out, so
        // stale values cannot cause a mismatch. Depth and order must both agree with the expected
        // list.
        const std::vector<unsigned> actual(state.stack.begin(), state.stack.begin() + state.stackDepth);
        if (actual == expectation.memory.words)
            return;
        mismatch.what = "stack";
        mismatch.expected = Addresses(expectation.memory.words);
        mismatch.actual = Addresses(actual);
        mismatch.expectedJson = JsonArray(expectation.memory.words);
        mismatch.actualJson = JsonArray(actual);
        break;
    }
    case Expectation::Kind::stop:
        if (stop.kind == expectation.stop)
            return;
        mismatch.what = "stop";
        mismatch.expected = StopKindName(expectation.stop);
        mismatch.actual = StopKindName(stop.kind);
        mismatch.expectedJson = JsonText::String(mismatch.expected);
        mismatch.actualJson = JsonText::String(mismatch.actual);
        break;
    // Compares the address recorded in the stop, not the machine's pc.
    case Expectation::Kind::address:
        if (stop.address == expectation.number)
            return;
        mismatch.what = "address";
        mismatch.expected = Format("%04X", static_cast<unsigned>(expectation.number));
        mismatch.actual = Format("%04X", stop.address);
        mismatch.expectedJson = std::to_string(expectation.number);
        mismatch.actualJson = std::to_string(stop.address);
        break;
    // The one kind compared through its relation; the others test for equality.
    case Expectation::Kind::cycles:
        if (Holds(expectation.relation, expectation.number, machine.Cycles()))
            return;
        mismatch.what = "cycles";
        mismatch.expected = std::to_string(expectation.number);
        mismatch.actual = std::to_string(machine.Cycles());
        mismatch.expectedJson = mismatch.expected;
        mismatch.actualJson = mismatch.actual;
        break;
    }
    // Reached only when a single-valued expectation failed.
    result.mismatches.push_back(mismatch);
}

void CaseRunner::Compare(const TestCase& testCase, const Machine& machine, const Stop& stop, CaseResult& result)
{
    for (const Expectation& expectation : testCase.expectations)
        Compare(expectation, machine, stop, result);
}

std::unique_ptr<Machine> CaseRunner::Run(const TestCase& testCase, const std::atomic<bool>* stopRequest,
                                         StepObserver* observer, CaseResult& result) const
{
    // The time taken covers building the machine as well as running it, but not the comparison.
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<Machine> machine = setup_.Build(&testCase);
    RunLimits limits;
    limits.maxCycles = setup_.MaxCycles(&testCase);
    limits.stopRequest = stopRequest;
    // Only a pointer is kept, so the test case must outlive the result.
    result.testCase = &testCase;
    // An interrupted stop skips the comparison only if stopRequest is given and still set
    // afterwards. The skipped run adds no mismatches, so Passed() alone does not tell it from a
    // run that met its expectations; stop.kind does.
    result.stop = machine->Run(limits, observer);
    result.cycles = machine->Cycles();
    result.pc = machine->State().pc;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A run cut short has nothing to compare.
    if (result.stop.kind != StopKind::interrupted || stopRequest == nullptr || !stopRequest->load())
        Compare(testCase, *machine, result.stop, result);
    // The caller owns the machine and can still inspect its final state.
    return machine;
}
