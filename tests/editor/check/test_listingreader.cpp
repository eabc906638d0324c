// Reading tarnic's listing: the documented columns, the comment lines, the
// lines that are not entries, and finding the statements on a source line.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "guitest.h"
#include "check/listingreader.h"

// Gives listing text to Parse and lists of entries to EntriesOnLine, first with small handmade
// samples and then with listings that the real tarnic writes for the example programs. Parse turns
// each line that is not a comment into an entry, and EntriesOnLine uses the line ranges of those
// entries to find the statements touching a source line. The last test compares the parsed values
// with the .mic file made by the same run.
TEST(ListingReaderTest, ReadsEntriesAndSkipsCommentLines)
{
    const std::string text =
        "; first    last  addr  control word  const\n"
        ";\n"
        "      2       2  0000  4E0000904000  0000\n"
        "      3       5  0001  430000904000  0005\r\n"
        "      5       5  0123  CE0000904000  0000\n";
    std::vector<ListingEntry> entries;
    ASSERT_TRUE(ListingReader::Parse(text, entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].firstLine, 3);
    EXPECT_EQ(entries[1].lastLine, 5);
    // Addresses, words and constants are hexadecimal, while line numbers are decimal. This entry's
    // line ended in "\r\n", so the constant also shows that the carriage return does no harm.
    EXPECT_EQ(entries[1].address, 1u);
    EXPECT_EQ(entries[1].word, 0x430000904000u);
    EXPECT_EQ(entries[1].constant, 5u);
    EXPECT_EQ(entries[2].address, 0x123u);
    EXPECT_EQ(entries[2].word, 0xCE0000904000u);
}

TEST(ListingReaderTest, HeaderAloneIsAnEmptyListing)
{
    // The vector starts with an entry in it, so the test shows that Parse clears what the caller
    // passes in.
    std::vector<ListingEntry> entries{{1, 1, 0, 0, 0}};
    EXPECT_TRUE(ListingReader::Parse("; header\n", entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(ListingReader::Parse("", entries));
}

TEST(ListingReaderTest, RejectsLinesThatAreNoEntries)
{
    const char* const bad[] = {
        "      2       2  0000  4E0000904000\n",              // a column missing
        "      2       2  0000  4E0000904000  0000  7\n",     // one too many
        "      2       1  0000  4E0000904000  0000\n",        // ends before it starts
        "      0       1  0000  4E0000904000  0000\n",        // lines count from 1
        "      2       2  10000  4E0000904000  0000\n",       // address beyond 16 bits
        "      2       2  0000  14E0000904000  0000\n",       // word beyond 48 bits
        "     -2       2  0000  4E0000904000  0000\n",
        "error:3:parse error\n",
    };
    for (const char* line : bad) {
        std::vector<ListingEntry> entries;
        // A good line goes before each bad one. The false result comes from the second line, and
        // callers must look at it, as the entries alone seem a valid shorter listing.
        EXPECT_FALSE(ListingReader::Parse(std::string("      1       1  0000  4E0000904000  0000\n")
                                              + line, entries)) << line;
        EXPECT_EQ(entries.size(), 1u) << "the entries before the bad line are kept";
    }
}

TEST(ListingReaderTest, FindsTheStatementsThatSpanALine)
{
    // Line 2 holds two statements, the second running on to line 4; line 5
    // holds none; line 6 one.
    const std::vector<ListingEntry> entries = {
        {1, 1, 0, 0, 0}, {2, 2, 1, 0, 0}, {2, 4, 2, 0, 0}, {6, 6, 3, 0, 0}};
    using V = std::vector<std::size_t>;
    // The results are indices into the list, not addresses or line numbers.
    EXPECT_EQ(ListingReader::EntriesOnLine(entries, 1), V{0});
    // The extra parentheses keep the macro from taking the comma between the braces as a separator
    // of its arguments.
    EXPECT_EQ(ListingReader::EntriesOnLine(entries, 2), (V{1, 2}));
    EXPECT_EQ(ListingReader::EntriesOnLine(entries, 3), V{2});
    EXPECT_EQ(ListingReader::EntriesOnLine(entries, 4), V{2});
    EXPECT_TRUE(ListingReader::EntriesOnLine(entries, 5).empty());
    EXPECT_EQ(ListingReader::EntriesOnLine(entries, 6), V{3});
    EXPECT_TRUE(ListingReader::EntriesOnLine(entries, 7).empty());
    EXPECT_TRUE(ListingReader::EntriesOnLine({}, 1).empty());
}

// The real tarnic's listing of every example agrees with its .mic file.
TEST(ListingReaderTest, ReadsTheRealListingsOfTheExamples)
{
    const wxString folder = wxFileName::CreateTempFileName("kestrel-listing");
    wxRemoveFile(folder);
    wxMkdir(folder);
    wxArrayString examples;
    wxDir::GetAllFiles(TEST_SOURCE_DIR "/examples", &examples, "*.src", wxDIR_FILES);
    // Without this, a wrong examples folder would let the test pass with nothing compared.
    ASSERT_FALSE(examples.empty());
    for (const wxString& example : examples) {
        SCOPED_TRACE(example.ToStdString());
        const wxString source = folder + "/" + wxFileName(example).GetFullName();
        // tarnic writes its output beside the source, so it works on a copy and leaves the
        // examples folder as it was.
        ASSERT_TRUE(wxCopyFile(example, source));
        const wxString command = wxString::Format("'%s' -l '%s' >/dev/null 2>&1", TARNIC_PATH, source);
        ASSERT_EQ(std::system(command.utf8_str()), 0);
        wxFileName name(source);
        name.SetExt("lst");
        std::vector<ListingEntry> entries;
        ASSERT_TRUE(ListingReader::Parse(ReadBytes(name.GetFullPath()), entries));
        name.SetExt("mic");
        const std::string mic = ReadBytes(name.GetFullPath());
        // A .mic line has 22 characters: 4 for the address, a space, 12 for the word, 4 for the
        // constant and the line end. Three entries thus make 66 bytes.
        ASSERT_EQ(entries.size() * 22, mic.size());
        int previousLast = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ListingEntry& e = entries[i];
            EXPECT_EQ(wxString::Format("%04X %012llX%04X\n", e.address,
                                       static_cast<unsigned long long>(e.word), e.constant),
                      wxString(mic.substr(i * 22, 22)));
            // Equality is allowed, because a statement may start on the line where the one before
            // it ended.
            EXPECT_GE(e.firstLine, previousLast) << "in source order";
            previousLast = e.lastLine;
        }
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
