// The scanner's interface, declared once for the parser and the driver.
#ifndef TARNIC_SCANNER_H
#define TARNIC_SCANNER_H

#include <cstdio>

// Next token code, its value in *value and its line in *lines (the parser
// is pure: it passes both). 0 at the end of the source.
struct SourceLines;
union TokenValue;
int yylex(TokenValue* value, SourceLines* lines);

// Starts scanning source from its current position, outside any comment.
void ScannerReset(FILE* source);

// The token for a register of the given kind (0 rq, 1 ira, 2 irb, 3 rN).
int RegTypeToToken(int kind, int number);

// Value of a prefixed number: the characters after the first are digits
// of base; 32-bit arithmetic that wraps.
int ParseNumber(const char* text, int base);
int HexaToInt(const char* text);
int OctalToInt(const char* text);

#endif
