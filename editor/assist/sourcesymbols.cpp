/*
 * Scans a source text once, at construction, into symbols and comment ranges, then indexes the
 * symbols by a case-blind key. Scan fills both lists in text order; Index must follow it, because
 * it stores positions in the finished symbols list. The lookups read only what these two left
 * behind, and TokenAt rescans a single line, so it needs the same text passed in again. A text
 * over kMaxTextBytes leaves the lists empty, and the lookups then find nothing.
 */
#include "assist/sourcesymbols.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace {

// Longer names are cut to this length and never stand for a constant.
const std::size_t kNameLength = 15;
// As the second half of a search key it sorts after a real comment end, so upper_bound also steps
// past a comment that starts exactly at the position asked for.
const int kNoEnd = std::numeric_limits<int>::max();

// Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8, pass
// through unchanged.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCase(const char* text, std::size_t length)
{
    std::string lower(text, length);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

} // namespace

SourceSymbols::SourceSymbols(const char* text, std::size_t length)
{
    if (length <= kMaxTextBytes)
        Scan(text, length);
    Index();
}

void SourceSymbols::Index()
{
    firstOfKey.reserve(symbols.size());
    // Filled with symbols.size(), which ends a chain: Resolve's loop stops at that index.
    nextOfKey.assign(symbols.size(), symbols.size());
    // Walked from the end, so that each key ends up with its first symbol.
    for (std::size_t i = symbols.size(); i-- > 0;) {
        // emplace leaves an existing entry alone and returns it. With symbols 0 "Loop", 1 "x" and
        // 2 "LOOP", the walk first stores 2 under "loop"; at 0 it finds that entry, sets
        // nextOfKey[0] to 2 and makes 0 the first.
        const auto [at, added] = firstOfKey.emplace(Key(symbols[i].name), i);
        if (!added) {
            nextOfKey[i] = at->second;
            at->second = i;
        }
    }
    firstsByName.reserve(firstOfKey.size());
    for (const auto& first : firstOfKey)
        firstsByName.push_back(first.second);
    // The map has no order of its own. Its keys differ, so no two of these names compare equal and
    // the order does not depend on the map.
    std::sort(firstsByName.begin(), firstsByName.end(), [this](std::size_t a, std::size_t b) {
        return CompareNames(symbols[a].name, symbols[b].name) < 0;
    });
}

// "Loop" comes before "loop1" because it is shorter with the same letters; "Loop" and "loop" tie
// until the last compare, where 'L' is below 'l'. Lists sorted by this must be searched with it
// too.
int SourceSymbols::CompareNames(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return static_cast<unsigned char>(Lower(a[i])) < static_cast<unsigned char>(Lower(b[i])) ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

std::string SourceSymbols::Key(const std::string& name)
{
    // Two long names that agree in their first 15 bytes, in any case, get one key and count as the
    // same name.
    return LowerCase(name.data(), std::min(name.size(), kNameLength));
}

// Follows only what defines names: "equ" name register, and a name before
// ":". Anything else, errors included, just ends a definition in progress.
void SourceSymbols::Scan(const char* text, std::size_t length)
{
    using Kind = SourceScanner::Kind;
    // Holds just the constants defined so far, by key, so a name used ahead of its equ still scans
    // as a plain name.
    std::unordered_map<std::string, std::string> constants;
    SourceScanner scanner(text, length);
    // In AfterEquName the constant is already the last symbol but has no value yet: the next token
    // other than a comment must either complete it or remove it. Comments change neither this
    // state nor pending.
    enum { None, AfterEqu, AfterEquName } equ = None;
    SourceScanner::Token pending{Kind::End, 0, 0, 0}; // a name that a ":" would make a label
    for (SourceScanner::Token token = scanner.Next(); token.kind != Kind::End; token = scanner.Next()) {
        if (token.kind == Kind::Comment) {
            comments.emplace_back(static_cast<int>(token.start), static_cast<int>(token.end));
            continue;
        }
        const std::size_t size = token.end - token.start;
        // Stays empty unless the token stands for a register. After "equ foo r10", the line "equ
        // bar foo" gives bar the value "r10", while a second "equ foo r3" finds no name after equ
        // and defines nothing.
        std::string registerText;
        if (token.kind == Kind::Register || (token.kind == Kind::Keyword && size == 2
                                             && LowerCase(text + token.start, 2) == "rq")) {
            registerText = LowerCase(text + token.start, size);
        } else if (token.kind == Kind::Name && size <= kNameLength) {
            // A constant's name scans as its register.
            const auto constant = constants.find(LowerCase(text + token.start, size));
            if (constant != constants.end())
                registerText = constant->second;
        }
        const bool isName = token.kind == Kind::Name && registerText.empty();
        const bool isColon = token.kind == Kind::Punctuation && text[token.start] == ':';
        // The name must be the token just before the colon, comments aside. The label gets the
        // name's line and position, not the colon's.
        if (isColon && pending.kind == Kind::Name) {
            symbols.push_back({SourceSymbol::Kind::Label,
                               std::string(text + pending.start, pending.end - pending.start),
                               pending.line, static_cast<int>(pending.start), std::string()});
        }
        // Uses the state from before this token, so a name inside an equ definition never waits
        // for a colon. That also keeps a label from being added behind the unfinished constant,
        // which symbols.back() relies on.
        pending = isName && equ == None ? token : SourceScanner::Token{Kind::End, 0, 0, 0};

        if (equ == AfterEquName && !registerText.empty()) {
            SourceSymbol& constant = symbols.back();
            constant.value = registerText;
            // The first definition of a long name stays, as in tarnic's table.
            constants.emplace(Key(constant.name), registerText);
            equ = None;
        } else if (equ == AfterEqu && isName) {
            symbols.push_back({SourceSymbol::Kind::Constant,
                               std::string(text + token.start, size), token.line,
                               static_cast<int>(token.start), std::string()});
            equ = AfterEquName;
        } else {
            if (equ == AfterEquName)
                symbols.pop_back(); // "equ" name without a register defines nothing
            // The token that breaks a definition may start the next one: "equ foo equ bar r2"
            // drops foo and defines bar.
            equ = token.kind == Kind::Keyword && size == 3 && LowerCase(text + token.start, 3) == "equ"
                      ? AfterEqu : None;
        }
    }
    // The text ended right after the name, so there is no register for it here either.
    if (equ == AfterEquName)
        symbols.pop_back();
}

const SourceSymbol* SourceSymbols::Find(const std::string& name) const
{
    const auto first = firstOfKey.find(Key(name));
    // Points into the symbols list, so the result must not outlive this object.
    return first == firstOfKey.end() ? nullptr : &symbols[first->second];
}

// Walks the symbols of one key in text order. With a label "a" at 10 and a constant "a" at 40,
// position 5 gives the label and position 60 the constant. The result is nullptr when neither
// applies.
const SourceSymbol* SourceSymbols::Resolve(const std::string& name, int position) const
{
    const auto first = firstOfKey.find(Key(name));
    const SourceSymbol* label = nullptr;
    for (std::size_t i = first == firstOfKey.end() ? symbols.size() : first->second;
         i < symbols.size(); i = nextOfKey[i]) {
        const SourceSymbol& symbol = symbols[i];
        if (symbol.kind == SourceSymbol::Kind::Label) {
            label = label ? label : &symbol;
            continue;
        }
        // A constant stands for its register from its own definition on,
        // unless its name is too long to be looked up.
        const int end = symbol.position + static_cast<int>(symbol.name.size());
        // The end is inclusive, so a caret just behind the last letter of the definition still
        // counts as on it.
        const bool own = symbol.position <= position && position <= end;
        if (own || (end < position && name.size() <= kNameLength))
            return &symbol;
    }
    return label;
}

bool SourceSymbols::InComment(int position) const
{
    const auto after = std::upper_bound(comments.begin(), comments.end(),
                                        std::make_pair(position, kNoEnd));
    // The comment before the one found is the last that starts at or before position. Its end is
    // exclusive: for one from 10 to 20, position 19 is inside and 20 is not.
    return after != comments.begin() && position < std::prev(after)->second;
}

SourceScanner::Token SourceSymbols::TokenAt(const char* text, std::size_t length, int position) const
{
    const std::size_t at = static_cast<std::size_t>(std::max(0, position));
    if (length > kMaxTextBytes)
        return {SourceScanner::Kind::End, at, at, 0};
    // Covers just the one byte asked for, not the whole comment.
    if (InComment(position))
        return {SourceScanner::Kind::Comment, at, at + 1, 0};
    // No token but a comment spans a line end, so the scan may start at
    // the line's start, or after the comment that reaches into the line.
    std::size_t start = std::min(at, length);
    while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r')
        --start;
    if (InComment(static_cast<int>(start))) {
        const auto comment = std::upper_bound(comments.begin(), comments.end(),
                                              std::make_pair(static_cast<int>(start), kNoEnd));
        // With a comment from 5 to 30 and a line starting at 25, the scan begins at 30. The
        // position itself is in no comment, so this cannot jump past it.
        start = static_cast<std::size_t>(std::prev(comment)->second);
    }
    SourceScanner scanner(text, length, start);
    // Tokens come in text order, so once one starts beyond the position nothing later can cover
    // it, and the position is on a blank.
    for (SourceScanner::Token token = scanner.Next(); token.kind != SourceScanner::Kind::End
                                                       && token.start <= at; token = scanner.Next()) {
        if (at < token.end)
            return token;
    }
    return {SourceScanner::Kind::End, at, at, 0};
}
