/*
 * Builds the text that tells how a run ended. Summary puts it together in a fixed order: the
 * stop's sentence, next address, registers, status flags, stack and memory. The JSON forms are
 * handed to StateJson, which gets only the control store, not the whole LoadedProgram.
 */
#include "statereport.h"

#include "statejson.h"
#include "stopdescription.h"
#include "textformat.h"
#include "translation.h"

std::string StateReport::FlagLetters(unsigned flags)
{
    return TextFormat::FlagLetters(flags);
}

std::string StateReport::Summary(const Stop& stop, std::uint64_t cycles, const MachineState& state,
                                 const LoadedProgram& program)
{
    std::string text = StopDescription::Sentence(stop, cycles, program) + "\n";
    text += Format(_("next address %04X"), state.pc) + "\n";
    std::string registers;
    // Counts the registers printed, not their numbers: with r1, r5, r9, r20 and r63 set, the first
    // four share a line and r63 starts the next, since 4 % 4 is 0.
    int shown = 0;
    for (unsigned r = 0; r < MachineState::kRegisters; ++r) {
        if (state.registers[r] == 0)
            continue;
        // Four a line.
        registers += shown == 0 ? "" : shown % 4 == 0 ? "\n" : "   ";
        registers += Format("%-4s %04X", ("r" + std::to_string(r)).c_str(), state.registers[r]);
        ++shown;
    }
    // The last register line has no line end yet, so it is added here.
    text += shown == 0 ? std::string(_("registers r0-r63 all 0")) + "\n" : registers + "\n";
    text += Format("q    %04X   mar  %04X   ir   %04X   counter %04X\n", state.q, state.mar, state.ir,
                   state.counter);
    text += Format("uflag %X (%s)   mflag %X (%s)\n", state.uflag, FlagLetters(state.uflag).c_str(), state.mflag,
                   FlagLetters(state.mflag).c_str());
    std::string stack;
    // Index 0 is the oldest entry; entries from stackDepth on are not shown.
    for (unsigned i = 0; i < state.stackDepth; ++i)
        stack += Format(" %04X", state.stack[i]);
    text += state.stackDepth == 0 ? std::string(_("stack empty")) + "\n"
                                  : Format(_("stack (oldest first):%s"), stack.c_str()) + "\n";
    // Memory, eight words a line, a line for each run of non-zero words.
    std::string memory;
    unsigned column = 0;
    // The address that would continue the current line. With words at 0010, 0011 and 0020,
    // expected is 0012 when 0020 comes, so a new line with its own address starts.
    unsigned expected = 0;
    for (unsigned address = 0; address < MachineState::kMemoryWords; ++address) {
        if (state.memory[address] == 0)
            continue;
        // Setting column to 0 makes the next test print the address. The check for column > 0
        // keeps the first word from being preceded by an empty line.
        if (column == 8 || (column > 0 && address != expected))
            memory += "\n", column = 0;
        if (column == 0)
            memory += Format("  %04X:", address);
        memory += Format(" %04X", state.memory[address]);
        ++column;
        expected = address + 1;
    }
    text += memory.empty() ? std::string(_("memory all 0")) + "\n"
                           : std::string(_("memory (words that are not 0):")) + "\n" + memory + "\n";
    return text;
}

std::string StateReport::JsonStop(const Stop& stop, std::uint64_t cycles, const LoadedProgram& program)
{
    return StateJson::StopMembers(stop, cycles, program.store);
}

std::string StateReport::Json(const Stop& stop, std::uint64_t cycles, const MachineState& state,
                              const LoadedProgram& program)
{
    return StateJson::Object(stop, cycles, state, program.store);
}
