/*
 * Cuts source text into tokens on demand. Next skips blanks, then hands a "{" to CommentEnd and
 * any other byte to TokenEnd, and moves pos to the end either one returns. The line count lives in
 * the scanner and is advanced only by SkipBlanks and CommentEnd, since no other token contains a
 * line end.
 */
#include "language/sourcescanner.h"

#include "language/sourcelanguage.h"

namespace {

std::size_t RunEnd(const char* text, std::size_t length, std::size_t from, bool (*member)(char))
{
    while (from < length && member(text[from]))
        ++from;
    return from;
}

} // namespace

SourceScanner::SourceScanner(const char* source, std::size_t size, std::size_t start)
    : text(source), length(size), pos(start)
{
}

SourceScanner::Token SourceScanner::Next()
{
    SkipBlanks();
    // The line is copied before CommentEnd runs, so a comment over several lines reports the one
    // it starts on.
    Token token{Kind::End, pos, pos, line};
    if (pos >= length)
        return token;
    if (text[pos] == '{') {
        token.kind = Kind::Comment;
        pos = CommentEnd();
    } else {
        pos = TokenEnd(text, length, pos, token.kind);
    }
    token.end = pos;
    return token;
}

void SourceScanner::SkipBlanks()
{
    while (pos < length) {
        const char c = text[pos];
        if (c == '\r') {
            ++line;
            // Stepping over the CR here and the LF below makes the pair count as one line end.
            if (pos + 1 < length && text[pos + 1] == '\n')
                ++pos;
        } else if (c == '\n') {
            ++line;
        } else if (c != ' ' && c != '\t') {
            return;
        }
        ++pos;
    }
}

// Past the "}" that closes the comment at pos, or the end of an open one;
// the lines inside are counted.
std::size_t SourceScanner::CommentEnd()
{
    std::size_t end = pos + 1;
    for (; end < length && text[end] != '}'; ++end) {
        // A CR before an LF is passed over, because the LF counts for both.
        if (text[end] == '\n' || (text[end] == '\r' && (end + 1 >= length || text[end + 1] != '\n')))
            ++line;
    }
    return end < length ? end + 1 : length;
}

// A byte that starts no token is one character of its own, which the
// assembler skips.
std::size_t SourceScanner::TokenEnd(const char* text, std::size_t length, std::size_t start,
                                    Kind& kind)
{
    using L = SourceLanguage;
    const char c = text[start];
    const bool hasNext = start + 1 < length;
    if (L::IsLetter(c)) {
        const std::size_t end = RunEnd(text, length, start + 1, &L::IsNameChar);
        if (L::IsKeyword(text + start, end - start))
            kind = Kind::Keyword;
        else if (L::IsRegister(text + start, end - start))
            kind = Kind::Register;
        else
            kind = Kind::Name;
        return end;
    }
    // Holds for the three returns below; the switch replaces it for single characters.
    kind = Kind::Number;
    if (L::IsDigit(c))
        return RunEnd(text, length, start + 1, &L::IsDigit);
    // The prefix needs a digit after it: "$1F" is one number of three characters, but "$" before a
    // blank is Other. Likewise "%18" gives "%1" and then "8".
    if (c == '$' && hasNext && L::IsHexDigit(text[start + 1]))
        return RunEnd(text, length, start + 1, &L::IsHexDigit);
    if (c == '%' && hasNext && L::IsOctalDigit(text[start + 1]))
        return RunEnd(text, length, start + 1, &L::IsOctalDigit);
    switch (c) {
    case '(': case ')': case '+': case ',': case '-': case ':': case ';': case '=':
        kind = Kind::Punctuation;
        break;
    default:
        kind = Kind::Other;
    }
    return start + 1;
}
