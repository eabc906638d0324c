/*
 * Reads a whole text as one number and accepts it only within the caller's bounds. ParseWord
 * relies on Parse for digits and range, then folds a negative result into 16 bits. Both leave
 * value untouched when they answer false.
 */
#include "numbertext.h"

bool NumberText::Parse(std::string_view text, long long minimum, long long maximum, long long& value)
{
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    unsigned base = 10;
    // Asks for more than two characters, so a bare "0x" stays decimal and fails at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // A sign goes with decimal only: "-16" can pass, "-0x10" cannot.
        if (negative)
            return false;
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    // Far beyond any bound the program uses, so that no digit overflows.
    constexpr unsigned long long kCeiling = 1ull << 62;
    unsigned long long magnitude = 0;
    for (const char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > kCeiling)
            return false;
    }
    const long long number = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (number < minimum || number > maximum)
        return false;
    value = number;
    return true;
}

bool NumberText::ParseWord(std::string_view text, unsigned maximum, unsigned& value)
{
    long long number = 0;
    // Negative values only where all 16 bits are the part's.
    const long long minimum = maximum == 0xFFFF ? -32768 : 0;
    if (!Parse(text, minimum, maximum, number))
        return false;
    // The mask gives the two's complement: -1 becomes FFFF, -32768 becomes 8000. As maximum
    // doubles as the mask, it has to be all ones in binary; a maximum of 10 would turn 5 into 0.
    value = static_cast<unsigned>(number) & maximum;
    return true;
}
