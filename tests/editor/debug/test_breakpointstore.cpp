// Breakpoints kept per file between starts: in the settings under the
// file's path, checked against the file as it is when it opens again.
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include "debug/breakpointstore.h"
#include "debug/runcommands.h"
#include "guitest.h"
#include "window/mainframe.h"
#include "editing/stc.h"

// Save and Load work on one config object here, without a window. Load's last argument is the
// number of lines the file has now, and a stored line beyond it is left out: with 20 lines, 30
// goes and 2 and 9 stay.
TEST(BreakpointStore, LinesComeBackForTheirOwnFileOnlyAndWithinIt)
{
    wxFileConfig config("test", "", "", "", 0);
    const wxString path = "/tmp/a folder/prog one.src";
    BreakpointStore::Save(config, path, {2, 9, 30});
    EXPECT_EQ(BreakpointStore::Load(config, path, 100), (std::vector<int>{2, 9, 30}));
    EXPECT_EQ(BreakpointStore::Load(config, path, 20), (std::vector<int>{2, 9})) << "the file got shorter";
    EXPECT_TRUE(BreakpointStore::Load(config, "/tmp/other.src", 100).empty());
    EXPECT_TRUE(BreakpointStore::Load(config, "", 100).empty());
    BreakpointStore::Save(config, path, {});
    EXPECT_TRUE(BreakpointStore::Load(config, path, 100).empty()) << "none stored is forgotten";

    // Only the most recent files are kept.
    for (int i = 0; i <= BreakpointStore::kMaxFiles; ++i)
        BreakpointStore::Save(config, wxString::Format("/tmp/f%d.src", i), {i});
    // The loop saved kMaxFiles + 1 files, one too many, so the first one saved gives way. f1 still
    // being there shows that no more than needed was dropped.
    EXPECT_TRUE(BreakpointStore::Load(config, "/tmp/f0.src", 100).empty());
    EXPECT_EQ(BreakpointStore::Load(config, "/tmp/f1.src", 100), std::vector<int>{1});
    EXPECT_EQ(BreakpointStore::Load(config, wxString::Format("/tmp/f%d.src", BreakpointStore::kMaxFiles), 100),
              std::vector<int>{BreakpointStore::kMaxFiles});
}

// Takes the same path as a user, with real key presses, and then a second window, which can know
// the breakpoint only from the settings.
TEST(BreakpointStoreWindow, BreakpointsOfAFileAreThereWhenItOpensAgain)
{
    ResetConfig();
    const wxString folder = MakeTempFolder("kestrel-breaks");
    const wxString path = folder + "/prog.src";
    const wxString other = folder + "/other.src";
    WriteBytes(path, "program p\nr1 = r1 + r2;\nr2 = r2 + r1;\nhalt\nend\n");
    WriteBytes(other, "program q\nhalt\nend\n");

    MainFrame* frame = OpenMainFrame();
    frame->OpenStartupFile(path);
    // Simulated keys go to whatever has the focus, so the editor must have it before F9.
    frame->GetEditor()->SetFocus();
    // Lines count from 0, so this is the third line, "r2 = r2 + r1;".
    frame->GetEditor()->GotoLine(2);
    PumpEvents();
    wxUIActionSimulator().Char(WXK_F9);
    PumpEvents();
    // A line typed above it, then saved: stored where it is now.
    frame->GetEditor()->GotoLine(1);
    wxUIActionSimulator().Char(WXK_RETURN);
    PumpEvents();
    wxUIActionSimulator().Char('s', wxMOD_CONTROL);
    PumpEvents();
    // The flag is clear only once the save went through; the checks that follow depend on it.
    ASSERT_FALSE(frame->GetEditor()->GetModify());
    EXPECT_EQ(frame->GetRunCommands().BreakpointLines(), std::vector<int>{3});
    frame->OpenStartupFile(other);
    EXPECT_TRUE(frame->GetRunCommands().BreakpointLines().empty()) << "another file has its own";
    CloseMainFrame(frame);

    frame = OpenMainFrame();
    frame->OpenStartupFile(path);
    EXPECT_EQ(frame->GetRunCommands().BreakpointLines(), std::vector<int>{3});
    CloseMainFrame(frame);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
