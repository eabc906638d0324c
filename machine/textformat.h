// Small texts the machine's reports share: printf into a string, and a
// status register's flags by name.
#ifndef VESSA_TEXTFORMAT_H
#define VESSA_TEXTFORMAT_H

#include <string>

class TextFormat {
public:
    // printf into a string; a text longer than 255 bytes is cut.
    static std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // "Z N" for a status register's set flags (bit 0 Z, 1 N, 2 V, 3 C), "-"
    // for none.
    static std::string FlagLetters(unsigned flags);
};

#endif
