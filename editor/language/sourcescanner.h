// Splits a microprogram source into the assembler's tokens by longest
// match: comments run to the first "}", names, numbers in three bases,
// keywords and registers without regard to case, line ends counted as the
// assembler counts them (CR LF, LF and CR alone each end a line).
#ifndef KESTREL_SOURCESCANNER_H
#define KESTREL_SOURCESCANNER_H

#include <cstddef>

class SourceScanner {
public:
    enum class Kind { End, Comment, Keyword, Register, Number, Name, Punctuation, Other };

    struct Token {
        Kind kind;
        std::size_t start;
        std::size_t end;
        int line; // of the token's first byte, from 0
    };

    // Scans text from start, which is outside a comment.
    SourceScanner(const char* text, std::size_t length, std::size_t start = 0);

    // The next token; blanks and line ends are skipped, comments are not.
    Token Next();

    // The end of the longest token that starts at start, outside a comment,
    // and its kind; a byte that starts none (a blank too) is one character
    // of its own, of kind Other.
    static std::size_t TokenEnd(const char* text, std::size_t length, std::size_t start, Kind& kind);

private:
    void SkipBlanks();
    std::size_t CommentEnd();

    const char* text;
    std::size_t length;
    std::size_t pos;
    int line = 0;
};

#endif
