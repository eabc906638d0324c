// A quick stand-in for the first pass: it places the labels of a source
// without parsing it, from its statements' boundaries (";"), the names
// before a ":" and the declarations ("equ", "org N"). On a source that
// parses, the labels and their addresses are those the first pass finds;
// on one that does not, they may be anything, and the second pass, which
// parses, finds that out (see DeferMessages). Nothing is reported.
#ifndef TARNIC_LABELSCAN_H
#define TARNIC_LABELSCAN_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "symbols.h"

class LabelScan {
public:
    // Reads source to its end, defining its labels. False when the first
    // pass has to run instead: a label defined twice (for the first pass to report),
    // or a read that failed.
    static bool Run(std::FILE* source);

private:
    enum class State : unsigned char { kBetween, kComment, kWord, kDecimal, kHex, kOctal, kBody, kBodyComment };
    enum class Statement : unsigned char { kInstruction, kEqu, kOrg };

    bool Scan(const char* text, std::size_t size);
    void EndWord();
    void EndNumber();
    bool Colon();
    bool DecideStatement();
    const char* WholeStatements(const char* p, const char* end, const char*& brace);
    void Semicolon();

    State state = State::kBetween;
    Statement statement = Statement::kInstruction;
    // The latest token was a name, held by its first kMaxName characters.
    bool afterName = false;
    // The first statement may hold the program's name before its first
    // token; any other is known by its first token after its labels.
    bool firstStatement = true;
    bool decided = false;
    bool atStatementStart = false;
    bool duplicate = false;
    char word[kMaxName];
    int wordLength = 0;
    std::uint32_t number = 0;
    bool orgNumberTaken = false;
    int origin = 0;
    int address = 0;
};

#endif
