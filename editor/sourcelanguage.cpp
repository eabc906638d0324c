/*
 * Decides how words of the source text are coloured: it pairs styles with colours and tells
 * whether a word is a keyword or a register name. Both word tests fold the word to lower case and
 * look it up in a set built from the tables below on first use, so a table entry must be in lower
 * case to be found.
 */
#include "sourcelanguage.h"

#include <string>
#include <unordered_set>

namespace {

// The directives, micro-operations and condition names; "comp", "uflag" and
// "mflag" are keywords of the assembler as well and are coloured alike.
const char* const kKeywords[] = {
    "program", "end", "equ", "org", "nop", "halt", "jmpz", "jmap", "ldcount",
    "loop", "ret", "call", "jump", "asr", "asl", "lsr", "lsl", "lduflag",
    "ldmflag", "ldir", "ldmar", "mem", "incr", "decr", "not", "neg", "and",
    "or", "notrs", "xor", "xnor",
    "uz", "nuz", "mz", "nmz", "uv", "nuv", "mv", "nmv", "un", "nun", "mn",
    "nmn", "uc", "nuc", "mc", "nmc", "usg", "usge", "msg", "msge", "uss",
    "usse", "mss", "msse", "uug", "uuge", "mug", "muge", "uus", "uuse", "mus",
    "muse",
    "comp", "uflag", "mflag"};

// The register names the assembler knows besides "r" followed by digits.
const char* const kNamedRegisters[] = {
    "rq", "ira0", "ira1", "ira2", "ira3", "irb0", "irb1", "irb2", "irb3"};

std::string LowerCase(const char* word, std::size_t length)
{
    // The word is a pointer and a length, so it may sit inside a longer text without a terminator.
    std::string lower(word, length);
    for (char& c : lower) {
        // Only ASCII letters change, whatever the locale; the bytes of a UTF-8 character pass
        // through as they are.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Taking the array by reference lets N follow the table, so adding a word needs no count updated.
template <std::size_t N>
std::unordered_set<std::string> WordSet(const char* const (&words)[N])
{
    return std::unordered_set<std::string>(std::begin(words), std::end(words));
}

} // namespace

const std::vector<SourceLanguage::StyleColour>& SourceLanguage::Colours()
{
    static const std::vector<StyleColour> colours = {
        {STYLE_COMMENT, wxColour(0, 128, 0)},
        {STYLE_NUMBER, wxColour(128, 0, 128)},
        {STYLE_KEYWORD, wxColour(0, 0, 255)},
        {STYLE_REGISTER, wxColour(176, 96, 0)},
    };
    return colours;
}

bool SourceLanguage::IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool SourceLanguage::IsKeyword(const char* word, std::size_t length)
{
    static const std::unordered_set<std::string> keywords = WordSet(kKeywords);
    return keywords.count(LowerCase(word, length)) != 0;
}

bool SourceLanguage::IsRegister(const char* word, std::size_t length)
{
    static const std::unordered_set<std::string> named = WordSet(kNamedRegisters);
    // "R12" is a register because the digits reach the end of the word. "ret" stops at its second
    // letter, and "r" alone is too short; both are left to the table lookup. The number has no
    // upper limit here.
    if (length >= 2 && (word[0] == 'r' || word[0] == 'R')) {
        std::size_t i = 1;
        while (i < length && IsDigit(word[i]))
            ++i;
        if (i == length)
            return true;
    }
    return named.count(LowerCase(word, length)) != 0;
}
