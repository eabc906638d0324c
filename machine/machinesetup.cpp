/*
 * Builds a machine for one run by laying settings over each other in a fixed order. The map,
 * memory image, values and breakpoints shared by the runs go in first and the test case's own
 * follow, so the case wins where both name the same field, word or code, while breakpoints add up.
 */
#include "machinesetup.h"

std::unique_ptr<Machine> MachineSetup::Build(const TestCase* testCase) const
{
    MachineSettings settings;
    settings.startAddress = static_cast<std::uint16_t>(start_.start.value_or(0));
    // Tests whether a start is given, not its value, so a case that starts at 0 still overrides a
    // shared start.
    if (testCase != nullptr && testCase->start)
        settings.startAddress = static_cast<std::uint16_t>(*testCase->start);
    settings.stackCapacity = start_.stackDepth;
    auto machine = std::make_unique<Machine>(store_, settings);
    // Works on a copy, since the case's entries must not carry over into the map other runs share.
    InstructionMap map = map_;
    if (testCase != nullptr)
        for (const auto& [code, address] : testCase->map)
            map.Set(code, address);
    machine->SetMap(map);
    machine->LoadMemory(memory_);
    MachineState& state = machine->EditState();
    state.pc = settings.startAddress;
    for (const StartValue& start : start_.values)
        start.field.Set(state, start.value);
    for (unsigned address : start_.breakpoints)
        machine->SetBreakpoint(address, true);
    if (testCase == nullptr)
        return machine;
    for (const MemoryWords& words : testCase->memory)
        for (std::size_t i = 0; i < words.words.size(); ++i)
            state.memory[words.address + i] = static_cast<std::uint16_t>(words.words[i]);
    for (const StartValue& start : testCase->values)
        start.field.Set(state, start.value);
    for (unsigned address : testCase->breakpoints)
        machine->SetBreakpoint(address, true);
    return machine;
}

std::uint64_t MachineSetup::MaxCycles(const TestCase* testCase) const
{
    // A limit of 0 in the case counts as given and is returned as it is.
    if (testCase != nullptr && testCase->maxCycles)
        return *testCase->maxCycles;
    return start_.maxCycles;
}
