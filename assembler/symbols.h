// The two name tables: named constants ("equ", each standing for a
// register) and labels (addresses). Names are compared without regard to
// case; keys are stored in lower case.
#ifndef TARNIC_SYMBOLS_H
#define TARNIC_SYMBOLS_H

#include <string>

// Names and register texts travel in buffers of this size (15 + NUL).
const int kNameBuffer = 16;

// Copies at most 15 characters of text into a name buffer.
void CopyName(char* target, const char* text);

// Lower-cases the 7-bit letters A to Z in place.
void ToLower(std::string& text);

// 1 when the constant was added, 0 when the name is already a constant.
int InsertIdentifier(const char* name, const char* value);

// 1 when name is a constant: text (16 bytes) receives its register text,
// kind its register kind (0 rq, 1 ira, 2 irb, 3 rN) and number its number.
// 0 otherwise, with the outputs untouched.
int TranslateIdentifier(const char* name, char* text, int* kind, int* number);

void ClearIdentifiers();

// 1 when the label was added, 0 when it already exists (first one stays).
int InsertLabel(const char* name, int address);

// The label's address, or -1.
int TranslateLabel(const char* name);

// Forgets every label; only for programs that assemble several sources in
// one process (the fuzzing harness).
void ClearLabels();

// The number written after the "r" of a register text: its leading decimal
// digits, 0 if none, held at 2147483647 so that a huge number is still
// reported as a wrong register and never wraps into a valid one.
int RegisterNumber(const char* digits);

#endif
