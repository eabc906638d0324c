// What one microinstruction changed, as a trace and the window's history
// both write it: each part with its new value (r3=002A, mem[0010]=0007,
// uflag=1, push 0008, pop 0008), then "-> ADDR" when it does not go on to
// the next address. Written into a buffer, so that a trace of millions of
// lines allocates nothing per line.
#ifndef VESSA_STEPTEXT_H
#define VESSA_STEPTEXT_H

#include <cstddef>

#include "steprecord.h"

class StepText {
public:
    // Room enough for every change a microinstruction can make and the jump.
    static constexpr std::size_t kMaxLength = 320;

    // Whether the record has anything to write.
    static bool HasText(const StepRecord& record);
    // Writes the text at out, each item after a blank, no terminator;
    // answers the end. out has room for kMaxLength characters.
    static char* Append(char* out, const StepRecord& record);
};

#endif
