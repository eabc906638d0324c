/*
 * Compares two machine states, leaving out the stack slots above the current depth.
 */
#include "machinestate.h"

#include <algorithm>

bool MachineState::operator==(const MachineState& other) const
{
    if (registers != other.registers || q != other.q || mar != other.mar || ir != other.ir || uflag != other.uflag
        || mflag != other.mflag || pc != other.pc || counter != other.counter || stackDepth != other.stackDepth
        || memory != other.memory)
        return false;
    // The depths are equal by now, so one bound serves both stacks; the cap keeps the comparison
    // inside the arrays.
    const unsigned live = std::min<unsigned>(stackDepth, kMaxStackDepth);
    return std::equal(stack.begin(), stack.begin() + live, other.stack.begin());
}
