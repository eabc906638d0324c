/*
 * Formats the changes of one step as short items in a buffer the caller owns. Append writes them
 * in the record's order, moving its pointer past each, and puts the jump last. HasText uses the
 * same Jumps test, so it tells beforehand whether Append would write anything.
 */
#include "steptext.h"

#include <cstdio>

namespace {

// The sum wraps at 16 bits, not at the last microprogram address: going from 0FFF to 0000 counts
// as a jump.
bool Jumps(const StepRecord& record)
{
    return record.next != ((record.address + 1u) & 0xFFFFu);
}

}  // namespace

bool StepText::HasText(const StepRecord& record)
{
    return record.count > 0 || Jumps(record);
}

char* StepText::Append(char* out, const StepRecord& record)
{
    // The second bound keeps the loop inside the array should count exceed it.
    for (int i = 0; i < record.count && i < StepRecord::kMaxChanges; ++i) {
        const StateChange& change = record.changes[i];
        // Each item is under 24 characters; snprintf answers what it wrote.
        const std::size_t room = 24;
        int length = 0;
        switch (change.part) {
        case StateChange::Part::reg: length = std::snprintf(out, room, " r%u=%04X", change.index, change.after); break;
        case StateChange::Part::q: length = std::snprintf(out, room, " q=%04X", change.after); break;
        case StateChange::Part::mar: length = std::snprintf(out, room, " mar=%04X", change.after); break;
        case StateChange::Part::ir: length = std::snprintf(out, room, " ir=%04X", change.after); break;
        case StateChange::Part::memory:
            length = std::snprintf(out, room, " mem[%04X]=%04X", change.index, change.after);
            break;
        case StateChange::Part::uflag: length = std::snprintf(out, room, " uflag=%X", change.after); break;
        case StateChange::Part::mflag: length = std::snprintf(out, room, " mflag=%X", change.after); break;
        case StateChange::Part::counter: length = std::snprintf(out, room, " counter=%04X", change.after); break;
        case StateChange::Part::push: length = std::snprintf(out, room, " push %04X", change.after); break;
        // A pop carries its address in before, unlike the other parts, which show after.
        case StateChange::Part::pop: length = std::snprintf(out, room, " pop %04X", change.before); break;
        }
        // Moves past the characters but not the terminator, which the next item overwrites: "
        // r3=002A" advances by 8. An error from snprintf advances by nothing.
        out += length > 0 ? length : 0;
    }
    if (Jumps(record))
        out += std::snprintf(out, 16, " -> %04X", record.next);
    return out;
}
