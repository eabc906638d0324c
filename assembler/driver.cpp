#include "driver.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "consoletext.h"
#include "diagnostics.h"
#include "grammar.h"
#include "instruction.h"
#include "interruption.h"
#include "labelscan.h"
#include "listing.h"
#include "scanner.h"
#include "symbols.h"

int primeraPasada = 1;
int dir = 0;
LineNumber line = 1;
OutputFile f;

std::string ReplaceExtension(const std::string& path, const char* extension)
{
    std::string name = path;
    const auto dot = name.rfind('.');
    const auto slash = name.rfind('/');
    const auto backslash = name.rfind('\\');
    // A dot inside a folder name does not start an extension.
    const bool isExtension = dot != std::string::npos &&
                             (slash == std::string::npos || dot > slash) &&
                             (backslash == std::string::npos || dot > backslash);
    if (isExtension)
        name.erase(dot);
    return name + extension;
}

std::string OutputFileName(const std::string& source)
{
    return ReplaceExtension(source, ".mic");
}

namespace {

// /dev/stdin.mic and the like: a name derived from a device's path is no
// place for an output, and as root it would litter the system's folders.
bool InSystemFolder(const std::string& output)
{
    const auto slash = output.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : output.substr(0, slash + 1);
    char* resolved = realpath(folder.c_str(), nullptr);
    if (resolved == nullptr)
        return false;  // opening the output will fail anyway
    const std::string real = std::string(resolved) + "/";
    std::free(resolved);
    for (const char* system : {"/dev/", "/proc/", "/sys/"})
        if (real.compare(0, std::strlen(system), system) == 0)
            return true;
    return false;
}

// Opening an output never truncates it, so that a file that is already
// open (a source named prog.mic, or a link to it; the .mic as listing) is
// found out before it is destroyed.
bool OpenOutput(OutputFile& output, const std::string& name, int source, const OutputFile* other)
{
    if (InSystemFolder(name) || !output.Open(name))
        return false;
    return !output.IsSameFileAs(source) && (other == nullptr || !output.IsSameFileAs(other->Descriptor()));
}

// The .mic file, and the listing when asked for. All of them are opened
// before any is emptied: when one cannot be created, the others keep what
// they held, and one that this run created is removed.
bool CreateOutputs(FILE* source, const std::string& sourceName, bool withListing)
{
    const int sourceDescriptor = fileno(source);
    const bool opened =
        OpenOutput(f, OutputFileName(sourceName), sourceDescriptor, nullptr) &&
        (!withListing || OpenOutput(listing, ListingFileName(sourceName), sourceDescriptor, &f));
    if (!opened || !f.Truncate() || !listing.Truncate()) {
        f.Abandon();
        listing.Abandon();
        return false;
    }
    if (withListing)
        WriteListingHeader();
    return true;
}

// Pipes, FIFOs and terminals cannot be rewound for the second pass: such a
// source is read once, all of it, and both passes run over that copy. A
// read that fails ends the program, so that a source cut short is never
// assembled as if it had ended there; so does a source larger than the
// copy may grow, so that an endless one cannot take all memory.
FILE* Rewindable(FILE* source, std::vector<char>& copy)
{
    struct stat info {};
    if (fstat(fileno(source), &info) == 0 && S_ISREG(info.st_mode))
        return source;
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, source)) > 0) {
        if (got > kMaxSourceCopy - copy.size())
            FatalError(msg::kSourceTooLarge);
        copy.insert(copy.end(), block, block + got);
    }
    if (std::ferror(source))
        FatalError(msg::kReadFailed);
    std::fclose(source);
    // An empty buffer is no valid memory stream; an empty file does the same.
    return copy.empty() ? std::fopen("/dev/null", "r") : fmemopen(copy.data(), copy.size(), "r");
}

// The command line: "source" or "-l source".
struct Arguments {
    const char* source = nullptr;
    bool listing = false;
};

bool ParseArguments(int argc, char* argv[], Arguments& arguments)
{
    if (argc == 2) {
        arguments.source = argv[1];
        return true;
    }
    if (argc == 3 && std::strcmp(argv[1], "-l") == 0) {
        arguments.source = argv[2];
        arguments.listing = true;
        return true;
    }
    return false;
}

// A folder opens for reading here, only to fail at the first read, after
// the outputs have been emptied; it is no source, as on systems where it
// cannot be opened at all.
FILE* OpenSource(const char* path)
{
    FILE* source = std::fopen(path, "r");
    struct stat info {};
    if (source != nullptr && fstat(fileno(source), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(source);
        return nullptr;
    }
    return source;
}

void PrepareSecondPass(FILE* source)
{
    primeraPasada = 0;
    dir = 0;
    line = 1;
    ClearIdentifiers();
    ClearInstruction();
    std::rewind(source);
    ScannerReset(source, listing.IsOpen());
}

// Outputs that can be emptied again, should a second pass run on quickly
// placed labels have to be undone.
bool CanStartOver(const OutputFile& output)
{
    return !output.IsOpen() || output.IsRegular();
}

bool StartOutputsOver()
{
    const bool mic = f.StartOver();
    const bool listed = listing.StartOver();
    if (listing.IsOpen())
        WriteListingHeader();
    return mic && listed;
}

// The second pass on labels placed by LabelScan, which costs a small part of
// the first pass. At a syntax error it ends as the first pass would have.
// False when it turned out that the first pass would have reported
// something, and nothing of it is left: the outputs are as they were, and
// the first pass has to run.
bool SecondPassOnScannedLabels(FILE* source)
{
    if (!CanStartOver(f) || !CanStartOver(listing))
        return false;
    const bool placed = LabelScan::Run(source);
    if (placed) {
        PrepareSecondPass(source);
        DeferMessages();
        try {
            yyparse();
            ReleaseMessages();
            return true;
        } catch (const FirstPassStops&) {
            DropMessages();
            StartOutputsOver();
            ShowError(msg::kParseError);
            return true;
        } catch (const FirstPassNeeded&) {
        } catch (const std::bad_alloc&) {
        }
        DropMessages();
        // A failed write shows at the end, as it does after both passes.
        StartOutputsOver();
        ClearInstruction();
    }
    ClearSymbols();
    std::clearerr(source);
    std::rewind(source);
    return false;
}

}  // namespace

void RunPasses(FILE* source)
{
    if (SecondPassOnScannedLabels(source))
        return;
    primeraPasada = 1;
    dir = 0;
    line = 1;
    ScannerReset(source, false);
    // A syntax error ends the first pass and leaves the output empty.
    if (yyparse() == 0) {
        PrepareSecondPass(source);
        yyparse();
    }
}

void FatalError(const char* message)
{
    // A pass that may be undone has nothing to say yet.
    if (MessagesDeferred())
        throw FirstPassNeeded{};
    f.Flush();
    listing.Flush();
    ConsoleText::Put(stderr, message);
    std::putc('\n', stderr);
    std::exit(2);
}

int Assemble(int argc, char* argv[])
{
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments)) {
        ConsoleText::Put(stdout, msg::kUsage);
        return 1;
    }
    FILE* source = OpenSource(arguments.source);
    if (source == nullptr) {
        std::printf(msg::kFileNotFound, arguments.source);
        return 2;
    }
    Interruption::Hold();
    const bool created = CreateOutputs(source, arguments.source, arguments.listing);
    Interruption::Watch(f, listing);
    if (!created) {
        std::printf("%s", msg::kCannotCreateOutput);
        std::fclose(source);
        return 3;
    }
    std::vector<char> copy;
    source = Rewindable(source, copy);
    if (source == nullptr)
        FatalError(msg::kReadFailed);

    RunPasses(source);
    std::fclose(source);
    // Both are flushed whatever happens to the other, and closed only when
    // both were written: a failed one is emptied through its descriptor.
    const bool micFlushed = f.Flush();
    const bool listingFlushed = listing.Flush();
    const bool micWritten = micFlushed && listingFlushed && f.Close();
    const bool listingWritten = micWritten && listing.Close();
    if (!micWritten || !listingWritten) {
        std::printf("%s", msg::kCannotWriteOutput);
        f.Remove();
        listing.Remove();
        return 3;
    }
    return 0;
}
