// The microprogram language as the editor colours it: the style of each
// text class, its colour, and the words that make a keyword or a register.
#ifndef KESTREL_SOURCELANGUAGE_H
#define KESTREL_SOURCELANGUAGE_H

#include <cstddef>
#include <vector>

#include <wx/colour.h>

class SourceLanguage {
public:
    // Style numbers of the text classes. Comments, numbers and keywords keep
    // the numbers the editor has always used for them.
    enum Style {
        STYLE_DEFAULT = 0,
        STYLE_COMMENT = 1,
        STYLE_NUMBER = 4,
        STYLE_KEYWORD = 5,
        STYLE_REGISTER = 6
    };

    struct StyleColour {
        Style style;
        wxColour foreground;
    };

    // Foreground colours of the styles that are not drawn in the default colour.
    static const std::vector<StyleColour>& Colours();

    // Only the 7-bit letters count: the assembler never takes a byte from
    // 128 up into a token.
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsHexDigit(char c);
    static bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
    static bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

    // Both take a whole name (letters, digits, "_") and ignore case.
    static bool IsKeyword(const char* word, std::size_t length);
    static bool IsRegister(const char* word, std::size_t length);
};

#endif
