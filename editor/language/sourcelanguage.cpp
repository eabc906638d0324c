/*
 * Sorts words into keywords and registers for colouring and holds the foreground colours that go
 * with the styles. Both word tests rest on the kind LanguageTable gives a word, so no table entry
 * is both.
 */
#include "language/sourcelanguage.h"

#include "language/languagetable.h"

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

// Registers of the register file and Q are coloured as registers, every
// other word of the language as a keyword.
bool SourceLanguage::IsKeyword(const char* word, std::size_t length)
{
    const LanguageTable::Entry* entry = LanguageTable::Find(word, length);
    return entry && entry->kind != LanguageTable::Kind::Register;
}

bool SourceLanguage::IsRegister(const char* word, std::size_t length)
{
    // Numbered registers are matched by pattern, with no upper limit here: "R12" passes at once,
    // while "r1x" stops at the "x" and, like a bare "r", is left to the table.
    if (length >= 2 && (word[0] == 'r' || word[0] == 'R')) {
        std::size_t i = 1;
        while (i < length && IsDigit(word[i]))
            ++i;
        if (i == length)
            return true;
    }
    const LanguageTable::Entry* entry = LanguageTable::Find(word, length);
    return entry && entry->kind == LanguageTable::Kind::Register;
}
