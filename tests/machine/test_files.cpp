// The files the machine reads: .mic programs with their listings, memory
// images and instruction maps, well-formed and not, and files that are
// not regular files or too large.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <sys/stat.h>

#include "controlstore.h"
#include "instructionmap.h"
#include "memoryimage.h"
#include "tempfolder.h"

using Kind = LoadError::Kind;

namespace {

// One text that must be refused, with the error it must give. The address is compared in every
// case, so a 0 is an expected value too, not a blank.
struct BadText {
    const char* text;
    Kind kind;
    int line;
    unsigned address;
};

}  // namespace

TEST(MicFile, ReadsEveryLineAndNotesAReplacedAddress)
{
    ControlStore store;
    LoadError error;
    // The 16 digits after the address are a 12-digit word and a 4-digit constant: ce0000904000abcd
    // is word 0xCE0000904000 with 0xABCD. The lines also mix CRLF, LF, lower case and a last line
    // without a newline.
    ASSERT_TRUE(store.ParseMic("0000 4E00009040000000\r\n"
                               "0fff ce0000904000abcd\n"
                               "0000 4300009040000005",
                               "p.mic", error));
    EXPECT_TRUE(store.At(0).present);
    EXPECT_EQ(store.At(0).word, 0x430000904000u);
    EXPECT_EQ(store.At(0).constant, 5u);
    EXPECT_EQ(store.At(0xFFF).word, 0xCE0000904000u);
    EXPECT_EQ(store.At(0xFFF).constant, 0xABCDu);
    EXPECT_FALSE(store.At(1).present);
    ASSERT_EQ(store.Notes().size(), 1u);
    EXPECT_EQ(store.Notes()[0].line, 3);
    EXPECT_EQ(store.Notes()[0].earlierLine, 1);
    EXPECT_EQ(store.Notes()[0].address, 0u);

    // Empty text is a valid program without words. A successful parse replaces the whole store, so
    // the words and the count of replacements from the parse above are gone.
    ASSERT_TRUE(store.ParseMic("", "empty.mic", error));
    EXPECT_FALSE(store.At(0).present);
    EXPECT_EQ(store.ReplacedCount(), 0u);

    // A file that gives one address over and over keeps a bounded list.
    std::string repeated;
    for (int i = 0; i < 1000; ++i)
        repeated += "0001 4E00009040000000\n";
    ASSERT_TRUE(store.ParseMic(repeated, "p.mic", error));
    // The first of the 1000 lines replaces nothing, hence 999. The count goes on after the list of
    // notes has reached its limit.
    EXPECT_EQ(store.ReplacedCount(), 999u);
    EXPECT_EQ(store.Notes().size(), ControlStore::kMaxNotes);
}

TEST(MicFile, RefusesMalformedLinesByNumber)
{
    // In order: a three-digit address, a digit that is not hexadecimal, a tab as separator, a
    // trailing blank, an empty line, 17 digits instead of 16, and a well-formed address one past
    // 0xFFF. Only the last reports its address.
    const BadText cases[] = {
        {"0000 4E00009040000000\n000 4E00009040000000\n", Kind::malformedLine, 2, 0},
        {"0000 4E00009040000000\n0001 4E0000904000000G\n", Kind::malformedLine, 2, 0},
        {"0000 4E00009040000000\n0001\t4E00009040000000\n", Kind::malformedLine, 2, 0},
        {"0000 4E00009040000000\n0001 4E00009040000000 \n", Kind::malformedLine, 2, 0},
        {"0000 4E00009040000000\n\n0001 4E00009040000000\n", Kind::malformedLine, 2, 0},
        {"0000 4E000090400000000\n", Kind::malformedLine, 1, 0},
        {"0000 4E00009040000000\n1000 4E00009040000000\n", Kind::addressOutOfRange, 2, 0x1000},
    };
    for (const BadText& c : cases) {
        ControlStore store;
        // No case names address 7, so this word can survive only if the refused parse leaves the
        // old contents alone.
        store.Set(7, 1, 2);
        LoadError error;
        EXPECT_FALSE(store.ParseMic(c.text, "bad.mic", error)) << c.text;
        EXPECT_EQ(error.kind, c.kind) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.address, c.address) << c.text;
        EXPECT_EQ(error.file, "bad.mic");
        EXPECT_TRUE(store.At(7).present) << "a refused file changes nothing";
    }
}

TEST(Listing, GivesEachAddressTheLinesOfItsLastStatement)
{
    ControlStore store;
    LoadError error;
    ASSERT_TRUE(store.ParseMic("0010 030100B042810010\n0011 CE00009040000000\n0010 4E00009040000000\n",
                               "p.mic", error));
    // A row holds first and last source line, address, word and constant. The first row for 0010
    // carries the word that the program's third line replaced; it is still accepted, because the
    // later row for 0010 agrees with the store and sets the lines.
    ASSERT_TRUE(store.ParseListing("; header\n; first last\n"
                                   "      5       5  0010  030100B04281  0010\r\n"
                                   "      6       7  0011  CE0000904000  0000\n"
                                   "      9       9  0010  4E0000904000  0000\n",
                                   "p.lst", error));
    EXPECT_EQ(store.At(0x10).firstLine, 9);
    EXPECT_EQ(store.At(0x11).firstLine, 6);
    EXPECT_EQ(store.At(0x11).lastLine, 7);
}

TEST(Listing, RefusesOneThatDoesNotMatchTheProgram)
{
    const char* mic = "0010 030100B042810010\n0011 CE00009040000000\n";
    const BadText cases[] = {
        {"      5       5  0010  030100B04281  0010\n      6       6  0011  CE0000904001  0000\n",
         Kind::listingMismatch, 2, 0x11},
        {"      5       5  0010  030100B04281  0010\n", Kind::listingMismatch, 2, 0x11},
        {"      5       5  0010  030100B04281  0010\n      6       6  0011  CE0000904000  0000\n"
         "      7       7  0012  CE0000904000  0000\n",
         Kind::listingMismatch, 3, 0x12},
        {"      5       5  0010  030100B04281\n", Kind::malformedLine, 1, 0},
        {"      5       4  0010  030100B04281  0010\n", Kind::malformedLine, 1, 0},
        {"      5       5  0010  030100B04281  0010 x\n", Kind::malformedLine, 1, 0},
    };
    for (const BadText& c : cases) {
        ControlStore store;
        LoadError error;
        ASSERT_TRUE(store.ParseMic(mic, "p.mic", error));
        EXPECT_FALSE(store.ParseListing(c.text, "p.lst", error)) << c.text;
        EXPECT_EQ(error.kind, c.kind) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.address, c.address) << c.text;
        // In the mismatch cases the row for 0010 is itself correct, yet its line numbers must not
        // be kept once another row fails.
        EXPECT_EQ(store.At(0x10).firstLine, 0);
    }
}

TEST(Listing, ABadListingLeavesTheLoadedProgramAsItWas)
{
    TempFolder folder;
    const std::string mic = folder.Write("p.mic", "0000 4E00009040000000\n");
    // The program is well-formed by itself; only this row's word, ending in 4001 instead of 4000,
    // makes the pair fail.
    const std::string lst = folder.Write("p.lst", "      1       1  0000  4E0000904001  0000\n");
    ControlStore store;
    store.Set(5, 1, 1);
    LoadError error;
    EXPECT_FALSE(store.Load(mic, lst, error));
    EXPECT_EQ(error.kind, Kind::listingMismatch);
    // The error names the listing, not the program that was read with it.
    EXPECT_EQ(error.file, lst);
    // The old word at 5 stays and the new one at 0 never appears, so Load may change the store
    // only after both files have been accepted.
    EXPECT_TRUE(store.At(5).present);
    EXPECT_FALSE(store.At(0).present);
}

TEST(MemoryImageFile, ReadsEntriesWithComments)
{
    MemoryImage image;
    LoadError error;
    // Values after the colon fill successive addresses: 0000 takes 0412 and 0001 takes 0513. The
    // last entry runs up to 0xFFFF, the highest address. Indentation, a missing blank after the
    // colon and values shorter than four digits are all accepted.
    ASSERT_TRUE(image.Parse("; data\n0000: 0412 0513 ; two words\n\n  0020:1234\r\nfffe: a b\n", "m.mem", error));
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> expected = {
        {0x0000, 0x0412}, {0x0001, 0x0513}, {0x0020, 0x1234}, {0xFFFE, 0x000A}, {0xFFFF, 0x000B}};
    EXPECT_EQ(image.Words(), expected);
}

TEST(MemoryImageFile, RefusesMalformedLinesByNumber)
{
    // The address in the error is where the failing value would have gone: in "0004: 1 x" the 1
    // belongs to 4, so x fails at 5, and in "FFFF: 1 2" the 2 would land at 0x10000. An entry
    // address that is itself too large reports 0. A colon needs at least one value after it, and a
    // comment does not count.
    const BadText cases[] = {
        {"0000: 1\n0000 0412\n", Kind::malformedLine, 2, 0},
        {"0000:\n", Kind::malformedLine, 1, 0},
        {"0000: ; nothing\n", Kind::malformedLine, 1, 0},
        {"zz: 1\n", Kind::malformedLine, 1, 0},
        {"0004: 1 x\n", Kind::malformedLine, 1, 5},
        {"0000: 12345\n", Kind::valueOutOfRange, 1, 0},
        {"10000: 1\n", Kind::addressOutOfRange, 1, 0},
        {"FFFF: 1 2\n", Kind::addressOutOfRange, 1, 0x10000},
    };
    for (const BadText& c : cases) {
        MemoryImage image;
        LoadError error;
        EXPECT_FALSE(image.Parse(c.text, "m.mem", error)) << c.text;
        EXPECT_EQ(error.kind, c.kind) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.address, c.address) << c.text;
    }
}

TEST(InstructionMapFile, ReadsEntriesWithComments)
{
    InstructionMap map;
    LoadError error;
    // The second line for 04 replaces the first, so its target is 0x41. A code without a line
    // answers kNoEntry.
    ASSERT_TRUE(map.Parse("; map\n04 40 ; add\n\nFF fff\r\n04 41\n", "p.map", error));
    EXPECT_EQ(map.Target(0x04), 0x41);
    EXPECT_EQ(map.Target(0xFF), 0xFFF);
    EXPECT_EQ(map.Target(0x05), InstructionMap::kNoEntry);
}

TEST(InstructionMapFile, RefusesMalformedLinesByNumber)
{
    // The surplus value in "04 40 50" is reported with the target already read, 0x40; the other
    // cases report 0. Codes end at FF and targets at FFF, so 100 and 1000 are each one too large,
    // with a different kind of error. The colon of a memory image is not accepted here.
    const BadText cases[] = {
        {"04 40\n05\n", Kind::malformedLine, 2, 0},
        {"04 40 50\n", Kind::malformedLine, 1, 0x40},
        {"04: 40\n", Kind::malformedLine, 1, 0},
        {"g4 40\n", Kind::malformedLine, 1, 0},
        {"100 40\n", Kind::valueOutOfRange, 1, 0},
        {"04 1000\n", Kind::addressOutOfRange, 1, 0},
    };
    for (const BadText& c : cases) {
        InstructionMap map;
        // Code 1 occurs in none of the texts, so its target shows that a refused map keeps its
        // earlier entries.
        map.Set(1, 2);
        LoadError error;
        EXPECT_FALSE(map.Parse(c.text, "p.map", error)) << c.text;
        EXPECT_EQ(error.kind, c.kind) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.address, c.address) << c.text;
        EXPECT_EQ(map.Target(1), 2);
    }
}

TEST(FileKinds, OnlyRegularFilesOfBoundedSizeAreRead)
{
    TempFolder folder;
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // One byte over the limit, and all semicolons, which start a comment: only the size can be the
    // reason for refusing it.
    const std::string large = folder.Write("large.map", std::string(InstructionMap::kMaxFileBytes + 1, ';'));
    const std::string missing = folder.Path("missing");
    // An empty name gives the folder's own path with a slash at its end, which serves as the
    // directory case.
    const std::string dir = folder.Path("");

    LoadError error;
    ControlStore store;
    MemoryImage image;
    InstructionMap map;
    // Opening a FIFO would wait for a writer: each is refused at once.
    EXPECT_FALSE(store.Load(fifo, "", error));
    EXPECT_EQ(error.kind, Kind::notRegularFile);
    EXPECT_EQ(error.fileType, static_cast<unsigned>(S_IFIFO));
    EXPECT_FALSE(image.Load(fifo, error));
    EXPECT_EQ(error.kind, Kind::notRegularFile);
    EXPECT_FALSE(map.Load(fifo, error));
    EXPECT_EQ(error.kind, Kind::notRegularFile);
    const std::string mic = folder.Write("p.mic", "0000 4E00009040000000\n");
    // The program is a regular file, so this refusal comes from the listing, and error.file must
    // say so.
    EXPECT_FALSE(store.Load(mic, fifo, error));
    EXPECT_EQ(error.kind, Kind::notRegularFile);
    EXPECT_EQ(error.file, fifo);

    EXPECT_FALSE(map.Load(dir, error));
    EXPECT_EQ(error.kind, Kind::notRegularFile);
    EXPECT_EQ(error.fileType, static_cast<unsigned>(S_IFDIR));

    EXPECT_FALSE(map.Load(large, error));
    EXPECT_EQ(error.kind, Kind::tooLarge);
    EXPECT_EQ(error.limit, InstructionMap::kMaxFileBytes);

    EXPECT_FALSE(image.Load(missing, error));
    EXPECT_EQ(error.kind, Kind::cannotOpen);
    EXPECT_EQ(error.sysError, ENOENT);
    EXPECT_EQ(error.file, missing);
}
