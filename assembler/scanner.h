// The scanner's interface, declared once for the parser and the driver.
#ifndef TARNIC_SCANNER_H
#define TARNIC_SCANNER_H

#include <cstdio>

// Next token code, and its value in *value (the parser is pure: it passes
// it). 0 at the end of the source. Defined inline in the unit it is
// compiled with, the parser's (parser.cpp), to save a call per token.
union TokenValue;
inline int yylex(TokenValue* value);

// The lines a listing needs, noted only when ScannerReset asked for them.
// When a statement is reduced the parser has already scanned the token
// after it, so its last token is the one before the latest; its first token
// is the first after a ";" or after "program".
long long StatementFirstLine();
long long PreviousTokenLine();
// After a program name: the statement starts at the latest token.
void StatementStartsAtLatestToken();

// Starts scanning source from its current position, outside any comment,
// noting the lines of statements if statementLines.
void ScannerReset(FILE* source, bool statementLines);

// The token for a register of the given kind (0 rq, 1 ira, 2 irb, 3 rN)
// and number (the field's digit for ira and irb), writing its value.
int RegTypeToToken(int kind, int number);

// Value of a prefixed number: the characters after the first are digits
// of base; 32-bit arithmetic that wraps.
int ParseNumber(const char* text, int base);
int HexaToInt(const char* text);
int OctalToInt(const char* text);

#endif
