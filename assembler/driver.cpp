#include "driver.h"

#include <sys/stat.h>

#include "diagnostics.h"
#include "grammar.h"
#include "instruction.h"
#include "scanner.h"
#include "symbols.h"

int primeraPasada = 1;
int dir = 0;
int line = 1;
FILE* f = nullptr;

std::string OutputFileName(const std::string& source)
{
    std::string name = source;
    const auto dot = name.rfind('.');
    const auto slash = name.rfind('/');
    const auto backslash = name.rfind('\\');
    // A dot inside a folder name does not start an extension.
    const bool isExtension = dot != std::string::npos &&
                             (slash == std::string::npos || dot > slash) &&
                             (backslash == std::string::npos || dot > backslash);
    if (isExtension)
        name.erase(dot);
    return name + ".mic";
}

namespace {

// Creating the output would truncate the source itself (a source named
// prog.mic, or a link to it): that must never destroy the user's program.
bool IsSameFile(FILE* source, const std::string& output)
{
    struct stat sourceInfo {};
    struct stat outputInfo {};
    if (fstat(fileno(source), &sourceInfo) != 0 || stat(output.c_str(), &outputInfo) != 0)
        return false;
    return sourceInfo.st_dev == outputInfo.st_dev && sourceInfo.st_ino == outputInfo.st_ino;
}

FILE* CreateOutput(FILE* source, const std::string& output)
{
    if (IsSameFile(source, output))
        return nullptr;
    return std::fopen(output.c_str(), "w");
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
    if (argc != 2) {
        std::printf("%s", msg::kUsage);
        return 1;
    }
    FILE* source = std::fopen(argv[1], "r");
    if (source == nullptr) {
        std::printf(msg::kFileNotFound, argv[1]);
        return 2;
    }
    f = CreateOutput(source, OutputFileName(argv[1]));
    if (f == nullptr) {
        std::printf("%s", msg::kCannotCreateOutput);
        std::fclose(source);
        return 3;
    }

    RunPasses(source);
    std::fclose(source);
    std::fclose(f);
    return 0;
}
