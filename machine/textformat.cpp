/*
 * Builds short texts in a fixed local buffer or letter by letter, and keeps no state between
 * calls.
 */
#include "textformat.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

std::string TextFormat::Printf(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, so 300 is cut to the 255 characters
    // stored; a negative result means an error and gives an empty string.
    return std::string(buffer, length < 0 ? 0 : std::min<std::size_t>(length, sizeof buffer - 1));
}

std::string TextFormat::FlagLetters(unsigned flags)
{
    // The flags' names, as the condition codes spell them: never translated.
    static const char* const kLetters[] = {"Z", "N", "V", "C"};
    std::string letters;
    for (unsigned bit = 0; bit < 4; ++bit)
        if ((flags & 1u << bit) != 0)
            letters += std::string(letters.empty() ? "" : " ") + kLetters[bit];
    return letters.empty() ? "-" : letters;
}
