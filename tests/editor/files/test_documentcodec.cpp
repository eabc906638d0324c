// Files byte for byte: what is loaded and saved unchanged comes back
// identical, text shows in the right characters, and nothing that cannot be
// written is lost silently.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include "files/documentcodec.h"
#include "guitest.h"
#include "logcapture.h"
#include "editing/stc.h"

namespace {

using Encoding = DocumentCodec::Encoding;

// Gives the 256 byte values in rising order, NUL included. The run is not valid UTF-8, since 0x80
// comes straight after 0x7f with no lead byte before it.
std::string AllByteValues()
{
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

struct Utf8Case {
    std::string bytes;
    bool valid;
};

TEST(Utf8Check, AcceptsWellFormedTextOnly)
{
    // The text with a NUL is given its length, 3; built from the bare literal, the string would
    // stop after "a".
    const Utf8Case cases[] = {
        {"", true},
        {std::string("a\0b", 3), true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"\xef\xbb\xbfnop", true},
        {"caf\xe9", false},            // Latin-1 e acute
        {"\xc3", false},               // cut short
        {"\xc0\xaf", false},           // overlong
        {"\xe0\x80\xaf", false},       // overlong
        {"\xed\xa0\x80", false},       // surrogate
        {"\xf4\x90\x80\x80", false},   // above U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\x80", false},
        {"\xe2\x82", false},
        {"\xe2\x28\xa1", false},
    };
    // EXPECT rather than ASSERT, so one wrong answer does not hide the cases after it.
    for (const Utf8Case& c : cases)
        EXPECT_EQ(c.valid, DocumentCodec::IsValidUtf8(c.bytes)) << "bytes: " << c.bytes;
}

TEST(Latin1Conversion, IsOneToOneForEveryByte)
{
    // Bytes from 0x80 up take two bytes each in UTF-8, so the 256 bytes become 384 and must shrink
    // back to the same 256.
    const std::string bytes = AllByteValues();
    const std::string text = DocumentCodec::Latin1ToUtf8(bytes);
    EXPECT_TRUE(DocumentCodec::IsValidUtf8(text));
    std::string back;
    std::size_t bad = 0;
    ASSERT_TRUE(DocumentCodec::Utf8ToLatin1(text, back, bad));
    EXPECT_EQ(bytes, back);
}

TEST(Latin1Conversion, RefusesCharactersBeyondLatin1)
{
    std::string bytes;
    std::size_t bad = 0;
    EXPECT_FALSE(DocumentCodec::Utf8ToLatin1("ab\xc3\xa9x\xe2\x82\xac", bytes, bad));
    // The position counts bytes of the UTF-8 text, not characters: "ab" fills 0 and 1, the e acute
    // 2 and 3, "x" 4, so the euro sign starts at 5.
    EXPECT_EQ(5u, bad);
}

// Gives each test its own folder, window and codec. The codec remembers the encoding of its last
// load and saves by it, so within one test the order of Load, Reset and Save matters.
class CodecFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = wxFileName::CreateTempFileName("kestrel-codec");
        // The call above reserves the name by creating a file, which has to go before a folder can
        // take that name.
        wxRemoveFile(dir);
        wxMkdir(dir);
        frame = new wxFrame(nullptr, wxID_ANY, "codec", wxDefaultPosition, wxSize(500, 320));
        stc = new Stc(frame, wxID_ANY);
        // The control is made at the toolkit's token size; given a text at
        // that size, or squeezed by a size the window manager has not
        // settled yet, its scroll bars cannot fit and GTK complains.
        stc->SetSize(frame->GetClientSize());
        frame->Show();
        ASSERT_TRUE(WaitFor([this] {
            const wxSize size = stc->GetSize();
            return stc->IsShownOnScreen() && size.x >= 200 && size.y >= 120;
        })) << "the test's window never reached its size";
    }

    void TearDown() override
    {
        // The control is a child of the frame and goes with it. A top-level window is deleted only
        // later, from the event loop, hence the pumping.
        frame->Destroy();
        PumpEvents();
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    }

    wxString PathOf(const wxString& name) const { return wxFileName(dir, name).GetFullPath(); }

    // Returns the full path, so that a call can stand directly as the argument of Load.
    wxString Write(const wxString& name, const std::string& bytes) const
    {
        WriteBytes(PathOf(name), bytes);
        return PathOf(name);
    }

    static std::string Read(const wxString& path) { return ReadBytes(path); }

    wxString dir;
    wxFrame* frame = nullptr;
    Stc* stc = nullptr;
    DocumentCodec codec;
};

// The encoding is the one Load has to pick from the bytes alone: Latin-1 as soon as they are not
// valid UTF-8.
struct RoundTripCase {
    const char* name;
    std::string bytes;
    Encoding encoding;
};

TEST_F(CodecFiles, LoadingThenSavingGivesIdenticalBytes)
{
    const RoundTripCase cases[] = {
        {"every byte value", AllByteValues() + AllByteValues(), Encoding::Latin1},
        {"mixed line ends", "nop;\r\nret;\nhalt;\r\r\n\n{x}\r", Encoding::Utf8},
        {"no final line end", "program p;\n  nop", Encoding::Utf8},
        {"empty", "", Encoding::Utf8},
        {"NUL bytes in ASCII", std::string("a\0\0b\n\0", 6), Encoding::Utf8},
        {"UTF-8 accents", "{ comentario: a\xc3\xb1o, \xe2\x82\xac }\r\n", Encoding::Utf8},
        {"Latin-1 accents", "{ a\xf1o, caf\xe9 }\r\n", Encoding::Latin1},
        {"byte order mark", "\xef\xbb\xbfnop;", Encoding::Utf8},
        {"C1 controls", "\x80\x85\x9f", Encoding::Latin1},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves other text, a set modified flag and an undo step behind, so that a Load that did
        // nothing would be noticed, even for the empty file.
        stc->SetText("something else");
        ASSERT_TRUE(codec.Load(*stc, Write("in", c.bytes)));
        EXPECT_EQ(c.encoding, codec.GetEncoding());
        EXPECT_FALSE(stc->GetModify());
        EXPECT_FALSE(stc->CanUndo());
        // Saved under another name, so that the bytes compared were written by Save and are not
        // the input left in place.
        ASSERT_TRUE(codec.Save(*stc, PathOf("out")));
        EXPECT_EQ(c.bytes, Read(PathOf("out")));
    }
}

TEST_F(CodecFiles, ShowsAccentedLettersOfBothEncodings)
{
    ASSERT_TRUE(codec.Load(*stc, Write("latin1", "a\xf1o caf\xe9")));
    EXPECT_EQ(wxString::FromUTF8("a\xc3\xb1o caf\xc3\xa9"), stc->GetText());
    ASSERT_TRUE(codec.Load(*stc, Write("utf8", "a\xc3\xb1o caf\xc3\xa9")));
    EXPECT_EQ(wxString::FromUTF8("a\xc3\xb1o caf\xc3\xa9"), stc->GetText());
}

TEST_F(CodecFiles, TypedTextIsSavedInTheDocumentsEncoding)
{
    ASSERT_TRUE(codec.Load(*stc, Write("latin1", "caf\xe9\n")));
    stc->DocumentEnd();
    // The letter arrives as two bytes of UTF-8 but must reach the file as the single byte 0xf1,
    // because the document was loaded as Latin-1.
    stc->AddText(wxString::FromUTF8("\xc3\xb1"));
    ASSERT_TRUE(codec.Save(*stc, PathOf("latin1")));
    EXPECT_EQ("caf\xe9\n\xf1", Read(PathOf("latin1")));

    // Without the reset the codec would still be in Latin-1, which has no euro sign, and the save
    // would fail.
    codec.Reset();
    stc->SetText(wxString::FromUTF8("\xe2\x82\xac"));
    ASSERT_TRUE(codec.Save(*stc, PathOf("new")));
    EXPECT_EQ("\xe2\x82\xac", Read(PathOf("new")));
}

TEST_F(CodecFiles, ACharacterLatin1CannotHoldFailsTheSaveAndKeepsTheText)
{
    const std::string original = "caf\xe9;\n";
    ASSERT_TRUE(codec.Load(*stc, Write("prog", original)));
    stc->DocumentEnd();
    stc->AddText(wxString::FromUTF8("{ 5 \xe2\x82\xac }"));
    const wxString typed = stc->GetText();

    LogCapture log;
    EXPECT_FALSE(codec.Save(*stc, PathOf("prog")));
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_NE(wxString::npos, log.errors[0].find(wxString::FromUTF8("'\xe2\x82\xac' on line 1, column 4")))
        << log.errors[0];
    // The save was aimed at the loaded file itself, so this also shows that a refused save leaves
    // the old file whole.
    EXPECT_EQ(original, Read(PathOf("prog")));
    EXPECT_EQ(typed, stc->GetText());
    EXPECT_TRUE(stc->GetModify());
}

TEST_F(CodecFiles, AFailedLoadLeavesTheControlAlone)
{
    stc->SetText("kept");
    // Puts the codec into Latin-1, so that a failed load which reset the encoding would show at
    // the end.
    ASSERT_TRUE(codec.Load(*stc, Write("latin1", "\xe9")));
    // The load replaced the text and cleared the modified flag; setting the text again restores
    // both for the checks below.
    stc->SetText("kept");
    LogCapture log;
    EXPECT_FALSE(codec.Load(*stc, PathOf("missing")));
    EXPECT_EQ(1u, log.errors.size());
    EXPECT_EQ("kept", stc->GetText());
    EXPECT_TRUE(stc->GetModify());
    EXPECT_EQ(Encoding::Latin1, codec.GetEncoding());
}

TEST_F(CodecFiles, AFailedWriteKeepsTheModifiedFlag)
{
    stc->SetText("nop;");
    LogCapture log;
    EXPECT_FALSE(codec.Save(*stc, dir + "/no-such-folder/prog.txt"));
    EXPECT_EQ(1u, log.errors.size());
    EXPECT_TRUE(stc->GetModify());
}

// The length leaves out the line end, and lines count from 1.
struct LongestLineCase {
    std::string bytes;
    std::size_t length;
    std::size_t line;
};

TEST(LongestLine, CountsEveryKindOfLineEnd)
{
    const LongestLineCase cases[] = {
        {"", 0, 0},
        {"abc", 3, 1},
        {"a\nbcd\nef", 3, 2},
        {"a\r\nbc\r\ndef", 3, 3},
        {"abcd\rab\n", 4, 1},
        {"a\r\r\nabc", 3, 3},
        {"\n\n\nabcdef", 6, 4},
    };
    for (const LongestLineCase& c : cases) {
        const DocumentCodec::LongestLine longest = DocumentCodec::FindLongestLine(c.bytes);
        EXPECT_EQ(c.length, longest.length) << c.bytes;
        // With no longest line to point at, the line number is left unchecked.
        if (c.length > 0) {
            EXPECT_EQ(c.line, longest.line) << c.bytes;
        }
    }
}

TEST_F(CodecFiles, ALineAboveTheLimitIsRefusedAndOneAtTheLimitOpens)
{
    const std::size_t limit = DocumentCodec::kMaxLineBytes;
    stc->SetText("kept");
    LogCapture log;
    EXPECT_FALSE(codec.Load(*stc, Write("long", "nop;\n" + std::string(limit + 1, 'a') + "\n")));
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_TRUE(log.errors[0].Contains(wxString::Format("line of %d bytes (line 2)", static_cast<int>(limit + 1))))
        << log.errors[0];
    EXPECT_EQ("kept", stc->GetText());

    EXPECT_TRUE(codec.Load(*stc, Write("fits", std::string(limit, 'a') + "\r\n")));
    // The two extra bytes are the CRLF: it stays in the text but does not count towards the limit.
    EXPECT_EQ(static_cast<int>(limit) + 2, stc->GetLength());
}

} // namespace
