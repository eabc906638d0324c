/*
 * Fills the table of jump targets from text. Load reads the file within its size bound and passes
 * it to Parse, which takes two numbers a line from the scanner and stops at the first bad line.
 */
#include "instructionmap.h"

#include "boundedfile.h"
#include "hexlinescanner.h"

bool InstructionMap::Load(const std::string& path, LoadError& error)
{
    std::string text;
    return BoundedFile::Read(path, kMaxFileBytes, text, error) && Parse(text, path, error);
}

bool InstructionMap::Parse(std::string_view text, const std::string& fileName, LoadError& error)
{
    // Entries go into a fresh map and are taken over at the end, so a refused text leaves targets_
    // as it was and a good one drops all former entries.
    InstructionMap read;
    HexLineScanner scanner(text);
    while (scanner.NextLine()) {
        if (scanner.AtEnd())
            continue;
        const int line = scanner.LineNumber();
        unsigned code = 0;
        unsigned address = 0;
        bool tooLarge = false;
        if (!scanner.ReadNumber(kCodes - 1, code, tooLarge))
            return LineError(error, fileName, line,
                             tooLarge ? LoadError::Kind::valueOutOfRange : LoadError::Kind::malformedLine);
        if (!scanner.ReadNumber(0xFFF, address, tooLarge))
            return LineError(error, fileName, line,
                             tooLarge ? LoadError::Kind::addressOutOfRange : LoadError::Kind::malformedLine);
        if (!scanner.AtEnd())
            return LineError(error, fileName, line, LoadError::Kind::malformedLine, address);
        read.Set(code, address);
    }
    targets_ = read.targets_;
    error = LoadError{};
    return true;
}
