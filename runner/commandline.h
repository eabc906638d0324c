// vessa-run's command line: the options, checked and converted, or the
// reason it is not one.
#ifndef VESSA_RUN_COMMANDLINE_H
#define VESSA_RUN_COMMANDLINE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runbounds.h"
#include "statefield.h"

struct RunOptions {
    std::string program;
    std::optional<std::string> memoryFile;  // --mem; else NAME.mem when it exists
    std::optional<std::string> mapFile;     // --map; else NAME.map when it exists
    std::vector<StartValue> values;         // --set, in order
    std::optional<unsigned> start;
    std::vector<unsigned> breakpoints;
    std::uint64_t maxCycles = RunBounds::kDefaultMaxCycles;
    unsigned stackDepth = RunBounds::kDefaultStackDepth;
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
