/*
 * Turns the program's arguments into RunOptions. Parse looks each option up in kOptions, finds its
 * value and hands both to Apply, which checks the value and stores it. Arguments that are no
 * options are gathered as program names and counted at the end, because options may follow the
 * program. The first error ends the parse with a message, and what was stored before it stays in
 * the options.
 */
#include "commandline.h"

#include <cstring>

#include "machinestate.h"
#include "numbertext.h"
#include "runbounds.h"
#include "translation.h"

namespace {

constexpr long long kLastAddress = RunBounds::kLastAddress;
constexpr long long kMostCycles = RunBounds::kMostCycles;

enum class Option { mem, map, set, start, brk, maxCycles, stack, trace, json, test, junit, help, version };

struct OptionName {
    const char* name;
    Option option;
    // Decides whether Parse takes a value, from after "=" or from the next argument, or refuses
    // one.
    bool takesValue;
};

// Names must match in full; abbreviations are not recognised. A new option needs an entry here, a
// case in Apply and a line in Usage.
const OptionName kOptions[] = {
    {"--mem", Option::mem, true},      {"--map", Option::map, true},
    {"--set", Option::set, true},      {"--start", Option::start, true},
    {"--break", Option::brk, true},    {"--max-cycles", Option::maxCycles, true},
    {"--stack", Option::stack, true},  {"--trace", Option::trace, false},
    {"--json", Option::json, false},   {"--test", Option::test, true},
    {"--junit", Option::junit, true},  {"--help", Option::help, false},
    {"--version", Option::version, false},
};

// "r1=7" splits at its first "=" into the field r1 and the value 7. Each use adds an entry to
// values in the order given, and repeats are not refused.
bool ParseSet(const std::string& text, RunOptions& options, std::string& error)
{
    const auto equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const auto field = StateField::Settable(name);
    // Without "=" the name is the whole text and may well be a valid field, so the missing sign
    // needs its own test.
    if (equals == std::string::npos || !field) {
        error = Format(_("--set takes NAME=VALUE, NAME one of r0-r63, q, mar, ir, uflag, mflag, counter: %s"),
                       text.c_str());
        return false;
    }
    unsigned value = 0;
    if (!NumberText::ParseWord(text.substr(equals + 1), field->Maximum(), value)) {
        error = Format(_("--set %s: the value must be a number from 0 to %u (decimal or 0x hexadecimal)"),
                       text.c_str(), field->Maximum());
        return false;
    }
    options.values.push_back({*field, value});
    return true;
}

// Both bounds are allowed values. The option's name is passed in only for the message.
bool ParseNumber(const char* option, const std::string& text, long long minimum, long long maximum,
                 long long& value, std::string& error)
{
    if (NumberText::Parse(text, minimum, maximum, value))
        return true;
    error = Format(_("%s takes a number from %lld to %lld (decimal or 0x hexadecimal): %s"), option, minimum,
                   maximum, text.c_str());
    return false;
}

// Options that hold one value are overwritten when given again, so the last one counts; --set and
// --break add to their lists. Numbers are checked against their range as long long before the cast
// to the narrower type.
bool Apply(const OptionName& named, const std::string& value, RunOptions& options, std::string& error)
{
    long long number = 0;
    switch (named.option) {
    case Option::mem: options.memoryFile = value; return true;
    case Option::map: options.mapFile = value; return true;
    case Option::set: return ParseSet(value, options, error);
    case Option::start:
        if (!ParseNumber(named.name, value, 0, kLastAddress, number, error))
            return false;
        options.start = static_cast<unsigned>(number);
        return true;
    case Option::brk:
        if (!ParseNumber(named.name, value, 0, kLastAddress, number, error))
            return false;
        options.breakpoints.push_back(static_cast<unsigned>(number));
        return true;
    case Option::maxCycles:
        if (!ParseNumber(named.name, value, 0, kMostCycles, number, error))
            return false;
        options.maxCycles = static_cast<std::uint64_t>(number);
        return true;
    case Option::stack:
        if (!ParseNumber(named.name, value, 0, MachineState::kMaxStackDepth, number, error))
            return false;
        options.stackDepth = static_cast<unsigned>(number);
        return true;
    case Option::trace: options.trace = true; return true;
    case Option::json: options.json = true; return true;
    case Option::test: options.testFile = value; return true;
    case Option::junit: options.junitFile = value; return true;
    case Option::help: options.help = true; return true;
    case Option::version: options.version = true; return true;
    }
    // Reached only for a value outside the enumeration, since each enumerator returns above.
    return false;
}

}  // namespace

bool CommandLine::Parse(int argc, char* argv[], RunOptions& options, std::string& error)
{
    std::vector<std::string> programs;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An empty argument or a lone "-" is too short to be an option and counts as a program
        // name.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            programs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            // From here on a name that begins with "-" can be given as the program.
            optionsEnded = true;
            continue;
        }
        // "--name value" or "--name=value".
        const auto equals = argument.find('=');
        // Only the first "=" separates: "--set=r1=7" gives the name "--set" and the value "r1=7".
        // Without one the name is the whole argument.
        const std::string name = argument.substr(0, equals);
        const OptionName* named = nullptr;
        for (const OptionName& candidate : kOptions)
            if (name == candidate.name)
                named = &candidate;
        if (named == nullptr) {
            error = Format(_("unknown option %s"), argument.c_str());
            return false;
        }
        std::string value;
        if (named->takesValue && equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (named->takesValue) {
            if (i + 1 >= argc) {
                error = Format(_("%s needs a value"), name.c_str());
                return false;
            }
            // Steps over the value so that the loop does not read it again as an argument. It is
            // taken whatever it looks like, even if it begins with "-".
            value = argv[++i];
        } else if (equals != std::string::npos) {
            error = Format(_("%s takes no value"), name.c_str());
            return false;
        }
        if (!Apply(*named, value, options, error))
            return false;
    }
    // Help and version need no program, so they skip the checks below. A wrong option anywhere on
    // the line has already failed by now.
    if (options.help || options.version)
        return true;
    if (programs.size() != 1) {
        error = programs.empty() ? _("no program given") : _("only one program can be run at a time");
        return false;
    }
    options.program = programs.front();
    // Checked after the loop, so that --junit may come before --test.
    if (options.junitFile && !options.testFile) {
        error = _("--junit reports on the cases of --test FILE");
        return false;
    }
    return true;
}

// The adjacent literals join into one text, passed to _ as a whole. Option names, defaults and
// exit statuses are written out by hand here, so a change to any of them elsewhere must be
// repeated in this text.
std::string CommandLine::Usage()
{
    return _("Usage: vessa-run [options] PROGRAM\n"
             "Runs a microprogram of the Vessa II: a .mic file, or a source that tarnic\n"
             "assembles first.\n"
             "\n"
             "  --mem FILE          memory image (default: NAME.mem beside the program)\n"
             "  --map FILE          instruction map (default: NAME.map beside the program)\n"
             "  --set NAME=VALUE    a starting value: r0-r63, q, mar, ir, uflag, mflag,\n"
             "                      counter; decimal or 0x hexadecimal (repeatable)\n"
             "  --start ADDR        the first microinstruction's address (default 0)\n"
             "  --break ADDR        stop before the microinstruction at ADDR (repeatable)\n"
             "  --max-cycles N      stop after N microinstructions (default 10000000)\n"
             "  --stack N           depth of the subroutine stack (default 5)\n"
             "  --trace             one line per microinstruction: cycle, address,\n"
             "                      source line and what it changed\n"
             "  --json              the result as one JSON object\n"
             "  --test FILE         run the cases of a test file instead\n"
             "  --junit FILE        with --test, also write a JUnit XML report\n"
             "  --help, --version\n"
             "\n"
             "Exit status: 0 halted, 1 wrong command line, 2 a file that cannot be read\n"
             "or is malformed, 3 an output that cannot be written, 4 cycle limit,\n"
             "5 fault, 6 a test case failed, 7 breakpoint, 130 interrupted.\n");
}
