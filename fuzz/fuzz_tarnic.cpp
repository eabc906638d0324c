// libFuzzer entry: assembles each input in memory through both passes,
// exactly as "tarnic -l" does with a source file, with fresh tables each
// time, and checks every row of the listing against its .mic line.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "driver.h"
#include "instruction.h"
#include "listing.h"
#include "symbols.h"

namespace {

std::string folder;

std::string Path(const char* name)
{
    return folder + "/" + name;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);)
        lines.push_back(text);
    return lines;
}

[[noreturn]] void Fail(const char* what, const std::string& line)
{
    std::fprintf(stderr, "listing: %s: \"%s\"\n", what, line.c_str());
    std::abort();
}

// Every row is what the documented printf format gives for the values it
// holds, its statement starts no later than it ends, and its address,
// word and constant are those of the .mic line in the same place.
void CheckListing(const std::vector<std::string>& mic, const std::vector<std::string>& rows)
{
    std::size_t header = 0;
    while (header < rows.size() && rows[header].rfind(";", 0) == 0)
        ++header;
    if (header != 3)
        Fail("header", rows.empty() ? "" : rows[0]);
    if (rows.size() - header != mic.size())
        Fail("row count differs from the .mic", std::to_string(rows.size() - header));
    for (std::size_t i = 0; i < mic.size(); ++i) {
        const std::string& row = rows[header + i];
        int first = 0, last = 0;
        unsigned address = 0, constant = 0;
        unsigned long long word = 0;
        if (std::sscanf(row.c_str(), "%d %d %x %llx %x", &first, &last, &address, &word, &constant) != 5)
            Fail("unreadable row", row);
        char expected[96];
        std::snprintf(expected, sizeof expected, "%7d %7d  %04X  %012llX  %04X", first, last, address, word,
                      constant);
        if (row != expected)
            Fail("row not in the fixed form", row);
        if (first < 1 || first > last)
            Fail("statement lines out of order", row);
        char micLine[32];
        std::snprintf(micLine, sizeof micLine, "%04X %012llX%04X", address, word, constant);
        if (mic[i] != micLine)
            Fail(("row differs from the .mic line " + mic[i]).c_str(), row);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // In memory where there is such a folder: emptying and closing files
    // on a disk cost more than assembling a small input.
    char inMemory[] = "/dev/shm/fuzz-tarnic-XXXXXX";
    char onDisk[] = "/tmp/fuzz-tarnic-XXXXXX";
    const char* name = mkdtemp(inMemory);
    if (name == nullptr && (name = mkdtemp(onDisk)) == nullptr)
        return 1;
    folder = name;
    std::atexit([] {
        std::remove(Path("fuzz.mic").c_str());
        std::remove(Path("fuzz.lst").c_str());
        rmdir(folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FILE* source = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (source == nullptr)
        return 0;
    if (!f.Create(Path("fuzz.mic")) || !listing.Create(Path("fuzz.lst")))
        std::abort();
    WriteListingHeader();
    ClearSymbols();
    ClearInstruction();
    RunPasses(source);
    std::fclose(source);
    if (!f.Close() || !listing.Close())
        std::abort();
    CheckListing(Lines(Path("fuzz.mic")), Lines(Path("fuzz.lst")));
    return 0;
}
