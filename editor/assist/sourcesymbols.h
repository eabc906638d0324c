// The labels and named constants of a microprogram source, read from the
// text as the assembler's scanner reads it. A source with errors still
// gives every definition that can be told apart, so that the editor can
// offer and find names while the program is being written.
#ifndef KESTREL_SOURCESYMBOLS_H
#define KESTREL_SOURCESYMBOLS_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "language/sourcescanner.h"

struct SourceSymbol {
    enum class Kind { Label, Constant };
    Kind kind;
    std::string name;  // as written
    int line;          // editor line, from 0
    int position;      // byte offset of the name in the text
    std::string value; // a constant's register text in lower case ("r10", "ira1", "rq"); empty for labels
};

class SourceSymbols {
public:
    // Far longer than any microprogram: reading such a text at every pointer
    // rest or key would hold the window, so it is not read. It has no names,
    // and no token is found in it.
    static constexpr std::size_t kMaxTextBytes = 1 << 20;

    // Reads the text as tarnic's scanner does (comments skipped, names compared
    // without regard to case, a name already defined by equ is a register).
    SourceSymbols(const char* text, std::size_t length);

    const std::vector<SourceSymbol>& All() const { return symbols; }
    // The first symbol of each name, any case, ordered by name without
    // regard to case (then by case), as a list of names is shown.
    const std::vector<std::size_t>& FirstsByName() const { return firstsByName; }
    // The definition tarnic uses: the first of that name, any case; nullptr if none.
    const SourceSymbol* Find(const std::string& name) const;
    // What the name written at position stands for there: a constant
    // defined before it (or there), or else the first label of that name.
    const SourceSymbol* Resolve(const std::string& name, int position) const;

    bool InComment(int position) const;
    // The token of the same text that covers position; a token of kind
    // Comment inside comments, of kind End on blanks and line ends.
    SourceScanner::Token TokenAt(const char* text, std::size_t length, int position) const;

    // The key names are compared by: the first 15 characters in lower case.
    static std::string Key(const std::string& name);
    // Orders names as case-blind lists do: by their letters in lower
    // case, then by case. Below 0, 0 or above 0, as strcmp.
    static int CompareNames(const std::string& a, const std::string& b);

private:
    void Scan(const char* text, std::size_t length);
    void Index();

    std::vector<SourceSymbol> symbols;
    // Every symbol of a key, in text order: the first by the key, each
    // next one by the one before it (none is symbols.size()).
    std::unordered_map<std::string, std::size_t> firstOfKey;
    std::vector<std::size_t> nextOfKey;
    std::vector<std::size_t> firstsByName;
    // Start and end of each comment, in text order.
    std::vector<std::pair<int, int>> comments;
};

#endif
