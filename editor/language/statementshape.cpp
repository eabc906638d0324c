#include "language/statementshape.h"

#include <cctype>
#include <cstring>

#include "language/sourcescanner.h"

namespace {

std::string Lower(const char* text, std::size_t length)
{
    std::string word(text, length);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

bool MovesAddresses(const std::string& keyword)
{
    // org sets the counter, equ and program make no microinstruction, and
    // nothing after end is assembled.
    return keyword == "org" || keyword == "equ" || keyword == "end" || keyword == "program";
}

} // namespace

std::string StatementShape::Of(const char* text, std::size_t length, bool inComment)
{
    using Kind = SourceScanner::Kind;
    std::string shape;
    std::size_t start = 0;
    if (inComment) {
        const void* close = std::memchr(text, '}', length);
        if (close == nullptr)
            return "{";
        start = static_cast<std::size_t>(static_cast<const char*>(close) - text) + 1;
        shape = "} ";
    }
    SourceScanner scanner(text, length, start);
    bool afterOrg = false;
    for (SourceScanner::Token token = scanner.Next(); token.kind != Kind::End;
         token = scanner.Next()) {
        const char* first = text + token.start;
        const std::size_t size = token.end - token.start;
        std::string part;
        if (token.kind == Kind::Comment) {
            // A closed comment is a blank; an open one hides what follows.
            if (first[size - 1] != '}' || size == 1)
                shape += "{ ";
            continue;
        }
        if (token.kind == Kind::Other)
            continue;  // skipped by the assembler, as a blank
        if (afterOrg)
            part = Lower(first, size);  // the new address
        else if (token.kind == Kind::Punctuation && *first == ';')
            part = ";";
        else if (token.kind == Kind::Keyword && MovesAddresses(Lower(first, size)))
            part = Lower(first, size);
        else
            part = "x";  // part of a statement, whatever it says
        afterOrg = part == "org";
        // Words of one statement are one part: their number does not count.
        if (part == "x" && shape.size() >= 2 && shape.compare(shape.size() - 2, 2, "x ") == 0)
            continue;
        shape += part + " ";
    }
    return shape;
}
