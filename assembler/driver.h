// Process-wide state of the assembler and the two-pass driver.
#ifndef TARNIC_DRIVER_H
#define TARNIC_DRIVER_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "outputfile.h"

extern int primeraPasada;  // 1 during the first pass, 0 during the second
extern int dir;            // address of the statement being assembled
// Source lines count in 64 bits: a source of more than 2^31 lines is
// possible (a generated one, or one made of line ends) and must not wrap
// into negative line numbers.
using LineNumber = long long;
extern LineNumber line;    // source line being scanned, from 1
extern OutputFile f;       // the .mic file

// The path with the extension of its file (if any) replaced by extension.
std::string ReplaceExtension(const std::string& path, const char* extension);

// The source path with its extension replaced by ".mic".
std::string OutputFileName(const std::string& source);

// The most a source that cannot be rewound (a pipe, a FIFO) may hold: it is
// kept in memory whole for the second pass.
inline constexpr std::size_t kMaxSourceCopy = std::size_t{64} << 20;

// Both passes over source (rewindable), writing to f.
void RunPasses(FILE* source);

// Ends the program on a condition that stops assembly (an overlong token,
// a source that cannot be read): what was written so far stays in the
// outputs, message goes to standard error, and the exit code is 2.
[[noreturn]] void FatalError(const char* message);

// The whole program: command line, files, both passes; returns the exit code.
int Assemble(int argc, char* argv[]);

#endif
