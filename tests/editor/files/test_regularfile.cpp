// Opening what is not a plain file, or is too large, through the window:
// nothing waits, nothing is read, and the message names the file and what
// it is. The document stays as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/stopwatch.h>

#include "files/documentcodec.h"
#include "documenttest.h"
#include "fifounblocker.h"
#include "logcapture.h"
#include "files/regularfile.h"

namespace {

class OpenSpecial : public DocumentTest {
protected:
    // Opens path from the Recent Files menu, the way a drop or the command
    // line reaches the same loader; answers the time it took in ms.
    long OpenRecent(const wxString& path)
    {
        frame->GetFileHistory().AddFileToHistory(path);
        wxStopWatch clock;
        Command(wxID_FILE1);
        return clock.Time();
    }

    // A document the failed opens must leave alone.
    void StartWithDocument()
    {
        OpenFile(Write("prog.src", "nop;"));
        Type("x");
        editor->SetSavePoint();
    }
};

struct SpecialCase {
    const char* what;
    std::string path;
    const char* kind;
};

} // namespace

TEST_F(OpenSpecial, FilesThatAreNotPlainAreNamedAndNotOpened)
{
    const std::string fifo = std::string(PathOf("pipe.src").fn_str());
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const SpecialCase cases[] = {
        {"FIFO", fifo, "a FIFO"},
        {"endless device", "/dev/zero", "a character device"},
        {"random device", "/dev/urandom", "a character device"},
        {"folder", std::string(dir.fn_str()), "a folder"},
    };
    StartWithDocument();
    const wxString before = editor->GetText();
    const wxString title = frame->GetTitle();
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        FifoUnblocker unblocker(fifo);
        const long ms = OpenRecent(c.path);
        EXPECT_FALSE(unblocker.Rescued()) << "opening waited for a writer";
        EXPECT_LT(ms, 2000);
        ASSERT_EQ(1u, log.errors.size());
        EXPECT_TRUE(log.errors[0].Contains(c.path)) << log.errors[0];
        EXPECT_TRUE(log.errors[0].Contains(c.kind)) << log.errors[0];
        EXPECT_EQ(before, editor->GetText());
        EXPECT_EQ(title, frame->GetTitle());
    }
}

TEST_F(OpenSpecial, AFileWhoseSizeIsNotKnownAheadIsReadWhole)
{
    // Files under /proc say they are empty and are not.
    LogCapture log;
    OpenRecent("/proc/self/status");
    EXPECT_TRUE(log.errors.empty()) << log.errors[0];
    EXPECT_TRUE(editor->GetText().StartsWith("Name:")) << editor->GetText().Left(40);
}

TEST_F(OpenSpecial, AFileAboveTheLimitIsRefusedBeforeItIsRead)
{
    StartWithDocument();
    const wxString before = editor->GetText();
    // Sparse: large to the kernel, nothing on the disk.
    const wxString huge = Write("huge.src", "");
    ASSERT_EQ(0, truncate(huge.fn_str(), DocumentCodec::kMaxDocumentBytes + 1));
    LogCapture log;
    EXPECT_LT(OpenRecent(huge), 1000);
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_TRUE(log.errors[0].Contains("huge.src")) << log.errors[0];
    EXPECT_TRUE(log.errors[0].Contains("too large")) << log.errors[0];
    EXPECT_TRUE(log.errors[0].Contains("256 MB")) << log.errors[0];
    EXPECT_EQ(before, editor->GetText());
}

TEST_F(OpenSpecial, TheLimitItselfStillFits)
{
    const wxString path = Write("ten", "0123456789");
    std::string bytes;
    wxString error;
    EXPECT_EQ(RegularFile::Result::Read, RegularFile::Read(path, 10, bytes, error)) << error;
    EXPECT_EQ("0123456789", bytes);
    EXPECT_EQ(RegularFile::Result::TooLarge, RegularFile::Read(path, 9, bytes, error));
    EXPECT_TRUE(bytes.empty());
}

TEST(RegularFileRead, TheBytesReadCountNotTheSizeGivenAndAMissingFileIsNamed)
{
    // A /proc file gives its size as 0, so only the bytes read can count.
    std::string bytes;
    wxString error;
    EXPECT_EQ(RegularFile::Result::TooLarge, RegularFile::Read("/proc/self/maps", 10, bytes, error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(RegularFile::Result::Missing, RegularFile::Read("/nonexistent/x", 10, bytes, error));
    EXPECT_TRUE(error.Contains("/nonexistent/x")) << error;
}
