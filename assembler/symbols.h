// The names of a source and their two tables: named constants ("equ", each
// standing for a register) and labels (addresses). Names are compared
// without regard to case and by their first 15 characters; the scanner
// turns each name into a symbol number once, so that the tables are looked
// up by number and no name is copied or compared again.
#ifndef TARNIC_SYMBOLS_H
#define TARNIC_SYMBOLS_H

// Names count by their first kMaxName characters.
const int kMaxName = 15;

// The symbol number of a name of length characters (only the first
// kMaxName count, A to Z equal to a to z); the same name always gives the
// same number.
int InternName(const char* text, int length);

// 1 when the constant was added, 0 when the symbol is already a constant.
// kind is the register kind (0 rq, 1 ira, 2 irb, 3 rN), number its number
// (the field's digit for ira and irb).
int InsertIdentifier(int symbol, int kind, int number);

// 1 when the symbol is a constant, with its register kind and number;
// 0 otherwise, with the outputs untouched.
int TranslateIdentifier(int symbol, int* kind, int* number);

// Forgets every constant; labels stay.
void ClearIdentifiers();

// 1 when the label was added, 0 when it already exists (first one stays).
int InsertLabel(int symbol, int address);

// The label's address, or -1.
int TranslateLabel(int symbol);

// Forgets every name, constant and label; only for programs that assemble
// several sources in one process (the fuzzing harness).
void ClearSymbols();

// The number written after the "r" of a register text: its leading decimal
// digits, 0 if none, held at 2147483647 so that a huge number is still
// reported as a wrong register and never wraps into a valid one.
int RegisterNumber(const char* digits);

#endif
