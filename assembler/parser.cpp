// The parser and the scanner, generated from grammar.y and scanner.l, are
// compiled as this one unit: the parser asks the scanner for every token,
// and only within one unit can that call be inlined. It cost about a tenth
// of the time of a large source.
#include "grammar.cpp"
#include "scanner.cpp"
