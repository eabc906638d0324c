// What a line contributes to the statements' addresses: where statements
// end, the directives that make no microinstruction or move the address
// counter, whether the line holds anything that starts a statement, and
// whether it leaves a comment open. Two versions of a line with the same
// shape leave every address of the text as it was; an edit that changes the
// shape may move the addresses of every statement from that line on.
#ifndef KESTREL_STATEMENTSHAPE_H
#define KESTREL_STATEMENTSHAPE_H

#include <cstddef>
#include <string>

class StatementShape {
public:
    // The shape of one line's text (without its line end); inComment tells
    // whether the line starts inside a comment.
    static std::string Of(const char* text, std::size_t length, bool inComment);
};

#endif
