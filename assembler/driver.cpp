#include "driver.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "diagnostics.h"
#include "grammar.h"
#include "instruction.h"
#include "listing.h"
#include "scanner.h"
#include "symbols.h"

int primeraPasada = 1;
int dir = 0;
int line = 1;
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

// The read failure's message, as the scanner reports it.
const char* const kReadFailed = "input in flex scanner failed";

// Creating an output would truncate a file that is already open (a source
// named prog.mic, or a link to it): that must never destroy the user's
// program.
bool IsSameFile(int open, const std::string& output)
{
    struct stat openInfo {};
    struct stat outputInfo {};
    if (fstat(open, &openInfo) != 0 || stat(output.c_str(), &outputInfo) != 0)
        return false;
    return openInfo.st_dev == outputInfo.st_dev && openInfo.st_ino == outputInfo.st_ino;
}

bool CreateOutput(OutputFile& output, const std::string& name, FILE* source)
{
    return !IsSameFile(fileno(source), name) && output.Create(name);
}

// The .mic file, and the listing when asked for; the listing must be
// neither the source nor the .mic. A .mic created for nothing is removed.
bool CreateOutputs(FILE* source, const std::string& sourceName, bool withListing)
{
    if (!CreateOutput(f, OutputFileName(sourceName), source))
        return false;
    if (!withListing)
        return true;
    const std::string listingName = ListingFileName(sourceName);
    if (IsSameFile(f.Descriptor(), listingName) || !CreateOutput(listing, listingName, source)) {
        f.Remove();
        return false;
    }
    WriteListingHeader();
    return true;
}

// Pipes, FIFOs and terminals cannot be rewound for the second pass: such a
// source is read once, all of it, and both passes run over that copy. A
// read that fails ends the program, so that a source cut short is never
// assembled as if it had ended there.
FILE* Rewindable(FILE* source, std::vector<char>& copy)
{
    struct stat info {};
    if (fstat(fileno(source), &info) == 0 && S_ISREG(info.st_mode))
        return source;
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, source)) > 0)
        copy.insert(copy.end(), block, block + got);
    if (std::ferror(source))
        FatalError(kReadFailed);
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

}  // namespace

void RunPasses(FILE* source)
{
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
    f.Flush();
    listing.Flush();
    std::fprintf(stderr, "%s\n", message);
    std::exit(2);
}

int Assemble(int argc, char* argv[])
{
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments)) {
        std::printf("%s", msg::kUsage);
        return 1;
    }
    FILE* source = std::fopen(arguments.source, "r");
    if (source == nullptr) {
        std::printf(msg::kFileNotFound, arguments.source);
        return 2;
    }
    if (!CreateOutputs(source, arguments.source, arguments.listing)) {
        std::printf("%s", msg::kCannotCreateOutput);
        std::fclose(source);
        return 3;
    }
    std::vector<char> copy;
    source = Rewindable(source, copy);
    if (source == nullptr)
        FatalError(kReadFailed);

    RunPasses(source);
    std::fclose(source);
    // Both are closed whatever happens to the other.
    const bool micWritten = f.Close();
    const bool listingWritten = listing.Close();
    if (!micWritten || !listingWritten) {
        std::printf("%s", msg::kCannotWriteOutput);
        f.Remove();
        listing.Remove();
        return 3;
    }
    return 0;
}
