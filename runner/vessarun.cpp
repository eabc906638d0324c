#include "vessarun.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "atomicfile.h"
#include "interrupt.h"
#include "jsontext.h"
#include "loadmessage.h"
#include "machinesetup.h"
#include "statereport.h"
#include "stopdescription.h"
#include "tarnicassembler.h"
#include "testfile.h"
#include "testfilemessage.h"
#include "testreport.h"
#include "testrunner.h"
#include "tracewriter.h"
#include "translation.h"

#ifndef VESSA_VERSION
#define VESSA_VERSION "1.0.0"
#endif

namespace {

void Complain(const std::string& message)
{
    // Untranslated: the program's name.
    std::fprintf(stderr, "vessa-run: %s\n", message.c_str());
}

// The path with its extension, if any, replaced: as tarnic names its .mic.
std::string WithExtension(const std::string& path, const char* extension)
{
    std::string name = path;
    const auto dot = name.rfind('.');
    const auto slash = name.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name.erase(dot);
    return name + extension;
}

bool IsMicFile(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = path.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".mic";
}

// What a trace that was written, flushed or not, left behind: 0, or the
// system's error of the failed write.
int TraceError(const TraceWriter& trace, std::FILE* stream, bool flush)
{
    if (trace.Failed())
        return trace.Error();
    if (flush && (std::fflush(stream) != 0 || std::ferror(stream)))
        return errno != 0 ? errno : EIO;
    return 0;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int VessaRun::Main(int argc, char* argv[])
{
    std::string error;
    if (!CommandLine::Parse(argc, argv, options_, error)) {
        Complain(error);
        Complain(_("try \"vessa-run --help\" for more information"));
        return kUsage;
    }
    if (options_.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return Finish(0);
    }
    if (options_.version) {
        std::fputs("vessa-run (Kestrel) " VESSA_VERSION "\n", stdout);
        return Finish(0);
    }
    if (const int failed = LoadProgram())
        return failed;
    if (const int failed = LoadData())
        return failed;
    return options_.testFile ? RunTests() : RunOnce();
}

int VessaRun::LoadProgram()
{
    return IsMicFile(options_.program) ? LoadMicFile() : AssembleSource();
}

int VessaRun::LoadMicFile()
{
    LoadError error;
    const std::string listing = WithExtension(options_.program, ".lst");
    const bool withListing = Exists(listing);
    if (!program_.store.Load(options_.program, withListing ? listing : "", error)) {
        // A listing that does not fit is only a loss of source lines.
        if (!withListing || error.file != listing) {
            Complain(LoadMessage::Describe(error));
            return kUnreadable;
        }
        Complain(LoadMessage::Describe(error) + "; " + _("the listing is not used"));
        if (!program_.store.Load(options_.program, "", error)) {
            Complain(LoadMessage::Describe(error));
            return kUnreadable;
        }
    } else {
        program_.hasListing = withListing;
    }
    for (const LoadNote& note : program_.store.Notes())
        Complain(LoadMessage::Describe(note));
    return 0;
}

int VessaRun::AssembleSource()
{
    TarnicAssembler assembler;
    const TarnicAssembler::Outcome outcome = assembler.Assemble(options_.program);
    for (const std::string& message : assembler.Messages())
        std::fprintf(stderr, "%s\n", message.c_str());
    switch (outcome) {
    case TarnicAssembler::Outcome::assembled:
        break;
    case TarnicAssembler::Outcome::sourceErrors:
        return kUnreadable;
    case TarnicAssembler::Outcome::unreadable:
        Complain(LoadMessage::Describe(assembler.Error()));
        return kUnreadable;
    case TarnicAssembler::Outcome::failed:
        Complain(assembler.Problem());
        return kUnreadable;
    case TarnicAssembler::Outcome::interrupted:
        return 128 + Interrupt::Signal();
    }
    LoadError error;
    if (!program_.store.ParseMic(assembler.MicText(), options_.program, error) ||
        !program_.store.ParseListing(assembler.ListingText(), options_.program, error)) {
        Complain(LoadMessage::Describe(error));
        return kUnreadable;
    }
    program_.sourceName = options_.program;
    program_.hasListing = true;
    // An "org" that goes back over statements already placed.
    for (const LoadNote& note : program_.store.Notes())
        Complain(Format("%s:%d: ", options_.program.c_str(), program_.Line(note.address)) +
                 Format(_("note: address %04X is given again: this statement replaces an earlier one"),
                        note.address));
    return 0;
}

int VessaRun::LoadData()
{
    LoadError error;
    const std::string memory = options_.memoryFile.value_or(WithExtension(options_.program, ".mem"));
    if ((options_.memoryFile || Exists(memory)) && !memory_.Load(memory, error)) {
        Complain(LoadMessage::Describe(error));
        return kUnreadable;
    }
    const std::string map = options_.mapFile.value_or(WithExtension(options_.program, ".map"));
    if ((options_.mapFile || Exists(map)) && !map_.Load(map, error)) {
        Complain(LoadMessage::Describe(error));
        return kUnreadable;
    }
    return 0;
}

int VessaRun::RunOnce()
{
    const MachineSetup setup(program_.store, options_, memory_, map_);
    std::unique_ptr<Machine> machine = setup.Build(nullptr);
    // With --json, standard output holds the JSON object alone.
    std::FILE* traceStream = options_.json ? stderr : stdout;
    if (options_.trace)
        std::setvbuf(traceStream, nullptr, _IOFBF, 1 << 20);
    TraceWriter trace(traceStream, program_);
    RunLimits limits;
    limits.maxCycles = options_.maxCycles;
    limits.stopRequest = Interrupt::StopRequest();
    const Stop stop = machine->Run(limits, options_.trace ? &trace : nullptr);
    if (const int error = TraceError(trace, traceStream, options_.trace))
        return Unwritable(_("the trace cannot be written: %s"), error);
    const std::string report = options_.json ? StateReport::Json(stop, machine->Cycles(), machine->State(), program_)
                                             : StateReport::Summary(stop, machine->Cycles(), machine->State(), program_);
    std::fputs(report.c_str(), stdout);
    return Finish(StopDescription::ExitCode(stop, Interrupt::Signal()));
}

bool VessaRun::ReplacesAnInput(const std::string& output) const
{
    struct stat target {};
    if (stat(output.c_str(), &target) != 0)
        return false;
    std::vector<std::string> inputs = {options_.program, *options_.testFile,
                                       options_.memoryFile.value_or(WithExtension(options_.program, ".mem")),
                                       options_.mapFile.value_or(WithExtension(options_.program, ".map"))};
    for (const std::string& input : inputs) {
        struct stat info {};
        if (stat(input.c_str(), &info) == 0 && info.st_dev == target.st_dev && info.st_ino == target.st_ino)
            return true;
    }
    return false;
}

int VessaRun::RunTests()
{
    TestFile file;
    TestFileError error;
    // Found out before the run, so that no report replaces what it reports on.
    if (options_.junitFile && ReplacesAnInput(*options_.junitFile)) {
        Complain(Format(_("the JUnit report %s would replace one of the files read"), options_.junitFile->c_str()));
        return kUsage;
    }
    if (!file.Load(*options_.testFile, error)) {
        Complain(TestFileMessage::Describe(error));
        return kUnreadable;
    }
    const MachineSetup setup(program_.store, options_, memory_, map_);
    std::FILE* traceStream = options_.json ? stderr : stdout;
    TraceWriter trace(traceStream, program_);
    const TestRunner runner(setup, options_.trace ? &trace : nullptr);
    std::vector<CaseResult> results;
    results.reserve(file.Cases().size());
    for (const TestCase& testCase : file.Cases()) {
        CaseResult result;
        if (!runner.Run(testCase, result)) {
            if (trace.Failed())
                return Unwritable(_("the trace cannot be written: %s"), trace.Error());
            // What ran so far, and where the interrupted case was; no JUnit
            // report, which would look complete.
            const TestReport report(results, program_);
            if (options_.json) {
                const std::string interrupted =
                    Format(", \"interrupted\": {\"name\": %s, %s}", JsonText::String(testCase.name).c_str(),
                           StateReport::JsonStop(result.stop, result.cycles, program_).c_str());
                std::fputs(report.Json(interrupted).c_str(), stdout);
            } else {
                std::fputs(report.Text().c_str(), stdout);
                std::fputs((Format(_("interrupted in case %s: %s"), testCase.name.c_str(),
                                   StopDescription::Sentence(result.stop, result.cycles, program_).c_str()) +
                            "\n")
                               .c_str(),
                           stdout);
            }
            return Finish(StopDescription::ExitCode(result.stop, Interrupt::Signal()));
        }
        results.push_back(result);
    }
    if (const int error = TraceError(trace, traceStream, options_.trace))
        return Unwritable(_("the trace cannot be written: %s"), error);
    const TestReport report(results, program_);
    std::fputs((options_.json ? report.Json() : report.Text()).c_str(), stdout);
    if (options_.junitFile) {
        const std::string xml = report.Junit(BaseName(*options_.testFile), BaseName(WithExtension(options_.program, "")));
        std::string writeError;
        if (!AtomicFile::Write(*options_.junitFile, xml, writeError)) {
            Complain(writeError);
            Finish(0);
            return kUnwritable;
        }
    }
    return Finish(report.Failed() > 0 ? kTestFailed : kHalted);
}

int VessaRun::Finish(int code)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return Unwritable(_("standard output cannot be written: %s"), errno != 0 ? errno : EIO);
    return code;
}

int VessaRun::Unwritable(const char* format, int error)
{
    // A reader that went away (head, a pager closed) is how a pipe ends,
    // not a failure: nothing is said, and the code is the one the shell
    // gives any tool that its reader's going ended. A full disk or a
    // failing device is still reported.
    if (error == EPIPE)
        return kReaderGone;
    Complain(Format(format, std::strerror(error)));
    return kUnwritable;
}
