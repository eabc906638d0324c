// vessa-run's command line: the options, checked and converted, or the
// reason it is not one.
#ifndef VESSA_RUN_COMMANDLINE_H
#define VESSA_RUN_COMMANDLINE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machinesetup.h"

// The values, start, breakpoints, cycle limit and stack depth of the
// options (--set in order, --start, --break, --max-cycles, --stack) are
// those of RunStart.
struct RunOptions : RunStart {
    std::string program;
    std::optional<std::string> memoryFile;  // --mem; else NAME.mem when it exists
    std::optional<std::string> mapFile;     // --map; else NAME.map when it exists
    bool trace = false;
    bool json = false;
    std::optional<std::string> testFile;
    std::optional<std::string> junitFile;
    bool help = false;
    bool version = false;
};

class CommandLine {
public:
    // Fills options from argv; on a wrong command line answers false with
    // the reason, in the user's language.
    static bool Parse(int argc, char* argv[], RunOptions& options, std::string& error);
    // The --help text.
    static std::string Usage();
};

#endif
