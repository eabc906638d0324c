#include "driver.h"

#include <sys/stat.h>

#include <cstring>

#include "diagnostics.h"
#include "grammar.h"
#include "instruction.h"
#include "listing.h"
#include "scanner.h"
#include "symbols.h"

int primeraPasada = 1;
int dir = 0;
int line = 1;
FILE* f = nullptr;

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

// Creating an output would truncate a file that is already open (a source
// named prog.mic, or a link to it): that must never destroy the user's
// program.
bool IsSameFile(FILE* open, const std::string& output)
{
    struct stat openInfo {};
    struct stat outputInfo {};
    if (fstat(fileno(open), &openInfo) != 0 || stat(output.c_str(), &outputInfo) != 0)
        return false;
    return openInfo.st_dev == outputInfo.st_dev && openInfo.st_ino == outputInfo.st_ino;
}

FILE* CreateOutput(FILE* source, const std::string& output)
{
    if (IsSameFile(source, output))
        return nullptr;
    return std::fopen(output.c_str(), "w");
}

// The listing must be neither the source nor the .mic file.
FILE* CreateListing(FILE* source, const std::string& output)
{
    if (IsSameFile(f, output))
        return nullptr;
    return CreateOutput(source, output);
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
    ScannerReset(source);
}

}  // namespace

void RunPasses(FILE* source)
{
    primeraPasada = 1;
    dir = 0;
    line = 1;
    ScannerReset(source);
    // A syntax error ends the first pass and leaves the output empty.
    if (yyparse() == 0) {
        PrepareSecondPass(source);
        yyparse();
    }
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
    const std::string outputName = OutputFileName(arguments.source);
    f = CreateOutput(source, outputName);
    if (f == nullptr) {
        std::printf("%s", msg::kCannotCreateOutput);
        std::fclose(source);
        return 3;
    }
    if (arguments.listing) {
        listing = CreateListing(source, ListingFileName(arguments.source));
        if (listing == nullptr) {
            std::printf("%s", msg::kCannotCreateOutput);
            std::fclose(source);
            std::fclose(f);
            std::remove(outputName.c_str());
            return 3;
        }
        WriteListingHeader();
    }

    RunPasses(source);
    std::fclose(source);
    std::fclose(f);
    if (listing != nullptr)
        std::fclose(listing);
    return 0;
}
