#include "journal.h"

#include <algorithm>

#include "machinestate.h"

// new without an initialiser leaves the entries untouched, so the pages
// behind them are only mapped as history fills them.
Journal::Journal(std::size_t capacity)
    : entries_(new Entry[std::max<std::size_t>(capacity, 1)]), capacity_(std::max<std::size_t>(capacity, 1))
{
}

void Journal::Undo(const Entry& entry, MachineState& state)
{
    state.pc = entry.pcAndUflag & 0xFFF;
    state.uflag = static_cast<std::uint8_t>(entry.pcAndUflag >> 12);
    state.registers[entry.regAndMflag & 0x3F] = entry.reg;
    state.mflag = static_cast<std::uint8_t>((entry.regAndMflag >> 6) & 0xF);
    state.q = entry.q;
    state.mar = entry.mar;
    state.ir = entry.ir;
    state.memory[entry.mar] = entry.memory;
    state.counter = entry.counter;
    state.stackDepth = entry.stackDepth;
    if (entry.stackDepth < MachineState::kMaxStackDepth)
        state.stack[entry.stackDepth] = entry.stackSlot;
}
