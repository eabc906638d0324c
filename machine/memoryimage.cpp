/*
 * Turns the text of a memory image into a list of address and word pairs, giving up at the first
 * line that does not fit. Load reads the file and hands its text to Parse; Set appends single
 * words afterwards. Pairs are neither sorted nor merged, so their order carries meaning.
 */
#include "memoryimage.h"

#include "boundedfile.h"
#include "hexlinescanner.h"

bool MemoryImage::Load(const std::string& path, LoadError& error)
{
    std::string text;
    return BoundedFile::Read(path, kMaxFileBytes, text, error) && Parse(text, path, error);
}

bool MemoryImage::Parse(std::string_view text, const std::string& fileName, LoadError& error)
{
    // Collected aside and moved into words_ only at the end, so refused text leaves the earlier
    // image untouched.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> words;
    HexLineScanner scanner(text);
    while (scanner.NextLine()) {
        if (scanner.AtEnd())
            continue;
        const int line = scanner.LineNumber();
        unsigned address = 0;
        bool tooLarge = false;
        if (!scanner.ReadNumber(0xFFFF, address, tooLarge))
            return LineError(error, fileName, line,
                             tooLarge ? LoadError::Kind::addressOutOfRange : LoadError::Kind::malformedLine);
        if (!scanner.Accept(':') || scanner.AtEnd())
            return LineError(error, fileName, line, LoadError::Kind::malformedLine, address);
        for (unsigned at = address; !scanner.AtEnd(); ++at) {
            unsigned word = 0;
            if (!scanner.ReadNumber(0xFFFF, word, tooLarge))
                return LineError(error, fileName, line,
                                 tooLarge ? LoadError::Kind::valueOutOfRange : LoadError::Kind::malformedLine,
                                 at);
            // at is wider than 16 bits so that it can pass FFFF: "FFFF: 1 2" places 1, then stops
            // at 10000.
            if (at > 0xFFFF)
                return LineError(error, fileName, line, LoadError::Kind::addressOutOfRange, at);
            words.emplace_back(static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(word));
        }
    }
    words_ = std::move(words);
    error = LoadError{};
    return true;
}

void MemoryImage::Set(unsigned address, std::uint16_t word)
{
    // The address is cut to 16 bits: 10005 hexadecimal lands at 0005.
    words_.emplace_back(static_cast<std::uint16_t>(address), word);
}
