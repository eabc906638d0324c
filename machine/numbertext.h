// Numbers as users type them on the command line and in test files:
// decimal, with a leading "-" taken as two's complement by the caller, or
// hexadecimal after "0x".
#ifndef VESSA_NUMBERTEXT_H
#define VESSA_NUMBERTEXT_H

#include <string_view>

class NumberText {
public:
    // The number in text, within [minimum, maximum]; false for anything
    // else, including an empty text or trailing characters.
    static bool Parse(std::string_view text, long long minimum, long long maximum, long long& value);
    // A value of a 16-bit part: 0 to 65535, or -32768 to -1 as its two's
    // complement.
    static bool ParseWord(std::string_view text, unsigned maximum, unsigned& value);
};

#endif
