// The settings file: paths stored literally, the help window's settings
// kept out of it, a store that cannot be written costing nothing but the
// settings, a file that is no settings file or that the toolkit cannot parse
// set aside, storing in one step, and the recent files of two windows merged.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/config.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/uiaction.h>

#include "app/app.h"
#include "fifounblocker.h"
#include "guitest.h"
#include "kestrelprocess.h"
#include "logcapture.h"
#include "window/mainframe.h"
#include "runtime/settingsstore.h"
#include "testdialogs.h"

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConfig();
        dir = wxFileName::CreateTempFileName("kestrel-settings");
        wxRemoveFile(dir);
        wxMkdir(dir);
    }
    void TearDown() override
    {
        if (frame)
            CloseMainFrame(frame);
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
    }
    void CloseByUser()
    {
        frame->Close();
        ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }, 5000));
        frame = nullptr;
    }
    static std::string StoreText()
    {
        return ReadBytes(wxGetenv("XDG_CONFIG_HOME") + wxString("/Kestrel.conf"));
    }

    wxString dir;
    MainFrame* frame = nullptr;
};

// Runs the program with the settings folder in a state where nothing can
// be written, and quits it with Ctrl+Q.
void QuitWithUnwritableSettings(const std::string& configHome)
{
    KestrelProcess kestrel(configHome);
    const unsigned long window = kestrel.WaitForMainWindow();
    ASSERT_NE(0u, window);
    PumpEvents(500);
    EXPECT_FALSE(kestrel.ShowsWindow("^Kestrel (Error|Warning)$")) << "a message box at start-up";
    ASSERT_TRUE(kestrel.Activate(window));
    wxUIActionSimulator().Char('q', wxMOD_CONTROL);
    const int status = kestrel.WaitForExit();
    ASSERT_NE(-1, status) << "did not end";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status));
}

} // namespace

TEST_F(SettingsStoreTest, RecentFilePathsComeBackAsTheyWereStored)
{
    const wxString paths[] = {dir + "/$HOME.src", dir + "/$(a b).src", dir + "/%PATH%.src"};
    for (const wxString& path : paths)
        WriteBytes(path, "nop;");
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("file1", paths[0]);
    config->Write("file2", paths[1]);
    config->Write("file3", paths[2]);
    SettingsStore::Commit();

    LogCapture log;
    frame = OpenMainFrame();
    wxFileHistory& history = frame->GetFileHistory();
    ASSERT_EQ(3u, history.GetCount());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(paths[i], history.GetHistoryFile(i));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(log.warnings.empty()) << log.warnings[0];

    // The entry opens, and goes back to the store unchanged.
    {
        UnexpectedDialogGuard guard;
        wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
        frame->ProcessWindowEvent(open);
    }
    EXPECT_EQ(paths[0], frame->GetFileName());
    CloseByUser();
    EXPECT_EQ(paths[0], config->Read("file1"));
    EXPECT_NE(std::string::npos, StoreText().find("$(a b).src"));
}

TEST_F(SettingsStoreTest, HelpWindowSettingsStayOutOfTheStore)
{
    const wxString project = dir + "/test.hhp";
    wxFFile(project, "w").Write("[OPTIONS]\nContents file=test.hhc\nTitle=Test book\n"
                                "Default topic=page.html\n\n[FILES]\npage.html\n");
    wxFFile(dir + "/test.hhc", "w").Write(
        "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Page\">"
        "<param name=\"Local\" value=\"page.html\"></object></ul>");
    wxFFile(dir + "/page.html", "w").Write("<html><body>Help page</body></html>");
    ASSERT_TRUE(wxGetApp().GetHelpController()->AddBook(wxFileName(project)));

    frame = OpenMainFrame();
    wxUIActionSimulator().Char(WXK_F1);
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.size() == 2; }, 5000));
    CloseByUser();
    SettingsStore::Commit();
    EXPECT_FALSE(wxConfigBase::Get()->HasGroup("wxWindows"));
    const std::string text = StoreText();
    EXPECT_EQ(std::string::npos, text.find("wxWindows")) << text;
    EXPECT_EQ(std::string::npos, text.find("HtmlHelp")) << text;
}

// Each case takes a program of its own: the fault was in its last moments.
TEST_F(SettingsStoreTest, QuitWithASettingsFolderThatCannotBeCreatedEndsCleanly)
{
    WriteBytes(dir + "/blocker", "");
    QuitWithUnwritableSettings((dir + "/blocker/config").ToStdString());
}

struct UnreadableSettingsCase {
    const char* what;
    const char* name;
    std::function<void(const wxString&)> make;
    const char* setAsideAs;
    // The help window's settings are read when help is first opened.
    bool openHelp;
};

// A settings file that is no settings file must neither stall the start
// nor be read: it is set aside and the user is told.
TEST_F(SettingsStoreTest, ASettingsFileTooLargeOrNotAFileIsSetAside)
{
    const auto tooLarge = [](const wxString& file) {
        WriteBytes(file, std::string(SettingsStore::kMaxBytes + 1, '#'));
    };
    const auto fifo = [](const wxString& file) { ASSERT_EQ(0, mkfifo(file.fn_str(), 0600)); };
    const UnreadableSettingsCase cases[] = {
        {"too large", "Kestrel.conf", tooLarge, ".too-large", false},
        {"FIFO", "Kestrel.conf", fifo, ".not-a-file", false},
        {"help window's, FIFO", "Kestrel-help.conf", fifo, ".not-a-file", true},
    };
    int run = 0;
    for (const UnreadableSettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString home = wxString::Format("%s/%d", dir, ++run);
        ASSERT_TRUE(wxMkdir(home));
        const wxString file = home + "/" + c.name;
        c.make(file);
        FifoUnblocker unblocker(std::string(file.fn_str()));
        KestrelProcess kestrel(home.ToStdString());
        const unsigned long window = kestrel.WaitForMainWindow();
        ASSERT_NE(0u, window);
        if (c.openHelp)
            kestrel.PressKey(window, "F1");
        EXPECT_TRUE(WaitFor([&] { return kestrel.ShowsWindow("^Kestrel Warning$"); }, 5000))
            << "nobody was told";
        EXPECT_FALSE(unblocker.Rescued()) << "start-up or help waited on the settings file";
        EXPECT_TRUE(wxFileName::Exists(file + c.setAsideAs));
        EXPECT_FALSE(wxFileName::Exists(file));
    }
}

// A settings file the toolkit's parser cannot take (a key without a name)
// and a folder in the settings file's place: the user is told once, at the
// start, the window works, and quitting stores the settings anew and leaves
// no other file in the folder.
TEST_F(SettingsStoreTest, ADamagedSettingsFileOrAFolderIsSetAsideOnceAndLeavesNothing)
{
    const struct {
        const char* what;
        std::function<void(const wxString&)> make;
        const char* setAsideAs;
    } cases[] = {
        {"key without a name", [](const wxString& file) { WriteBytes(file, "[Geometry]\nx=1\n=x\n"); },
         ".damaged"},
        {"escaped key without a name", [](const wxString& file) { WriteBytes(file, "  \\ = x\n"); },
         ".damaged"},
        {"folder", [](const wxString& file) { ASSERT_TRUE(wxMkdir(file)); }, ".not-a-file"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString home = wxString::Format("%s/%d", dir, ++run);
        ASSERT_TRUE(wxMkdir(home));
        const wxString file = home + "/Kestrel.conf";
        c.make(file);
        KestrelProcess kestrel(home.ToStdString());
        const unsigned long window = kestrel.WaitForMainWindow();
        ASSERT_NE(0u, window);
        unsigned long box = 0;
        EXPECT_TRUE(WaitFor([&] { return (box = kestrel.FindWindow("^Kestrel Warning$")) != 0; }, 5000))
            << "nobody was told";
        EXPECT_TRUE(wxFileName::Exists(file + c.setAsideAs));
        if (box) {
            kestrel.PressKey(box, "Return");
            EXPECT_TRUE(WaitFor([&] { return !kestrel.ShowsWindow("^Kestrel Warning$"); }, 5000));
        }
        const int status = kestrel.Quit(window);
        ASSERT_NE(-1, status) << "did not end: a box at quit?";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        wxArrayString names;
        wxDir folder(home);
        wxString name;
        for (bool more = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
             more = folder.GetNext(&name))
            names.push_back(name);
        names.Sort();
        const wxArrayString expected = wxSplit(wxString("Kestrel.conf,Kestrel.conf") + c.setAsideAs, ',');
        EXPECT_EQ(expected, names) << wxJoin(names, ' ');
        EXPECT_TRUE(wxFileName::FileExists(file)) << "the settings were stored anew";
    }
}

// Whatever bytes the settings file holds, reading it and storing into it
// fail none of the toolkit's checks (each failure fails the test): what
// the toolkit cannot take is set aside and reported.
TEST_F(SettingsStoreTest, RandomBytesAsSettingsAreReadOrSetAsideWithoutFault)
{
    const wxString file = SettingsStore::FilePath();
    std::mt19937 random(34);
    int damaged = 0;
    for (int round = 0; round < 200; ++round) {
        std::string bytes(1 + random() % 600, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() % 4 == 0 ? "=\n\\ ["[random() % 5] : random());
        WriteBytes(file, bytes);
        LogCapture log;
        SettingsStore::Open();
        SettingsStore::ReportSetAside();
        if (wxFileName::FileExists(file + ".damaged")) {
            ++damaged;
            EXPECT_EQ(1u, log.warnings.size());
            wxRemoveFile(file + ".damaged");
        }
        wxConfigBase::Get()->Write("file1", dir + "/a.src");
        SettingsStore::Commit();
        EXPECT_EQ(dir + "/a.src", wxConfigBase::Get()->Read("file1"));
    }
    EXPECT_GT(damaged, 0) << "some of them were damaged";
    wxRemoveFile(file);
    SettingsStore::Open();
}

// Storing replaces the file in one step: the settings file is never
// removed first (a crash there would lose the settings), and the store
// leaves no temporary file beside it.
TEST_F(SettingsStoreTest, StoringReplacesTheFileInOneStep)
{
    wxConfigBase::Get()->Write("file1", "x");
    SettingsStore::Commit();
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_LE(0, watch);
    // Files made in between keep the renames from being merged into one event.
    ASSERT_LE(0, inotify_add_watch(watch, SettingsStore::FolderPath().fn_str(),
                                   IN_CREATE | IN_DELETE | IN_MOVED_TO));
    for (int i = 0; i < 3; ++i) {
        wxConfigBase::Get()->Write("file1", wxString::Format("%s/%d.src", dir, i));
        SettingsStore::Commit();
    }
    int replaced = 0;
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while ((got = read(watch, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + got;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len ? event->name : "";
            EXPECT_FALSE((event->mask & IN_DELETE) && name == "Kestrel.conf") << "removed before the rename";
            if ((event->mask & IN_MOVED_TO) && name == "Kestrel.conf")
                ++replaced;
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(3, replaced);
    wxArrayString left;
    wxDir::GetAllFiles(SettingsStore::FolderPath(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (const wxString& path : left)
        EXPECT_TRUE(wxFileName(path).GetFullName().StartsWith("Kestrel")
                    && !wxFileName(path).GetFullName().Matches("Kestrel??????"))
            << path;
}

// Two windows closed in turn: each keeps what the other stored.
TEST_F(SettingsStoreTest, RecentFilesOfAnotherWindowAreMergedWhenStoring)
{
    frame = OpenMainFrame();
    for (int i = 1; i <= 5; ++i)
        frame->GetFileHistory().AddFileToHistory(wxString::Format("%s/a%d.src", dir, i));
    {
        // The other window closes first.
        wxFileConfig other(wxEmptyString, wxEmptyString, SettingsStore::FilePath(), wxEmptyString,
                           wxCONFIG_USE_LOCAL_FILE);
        other.Write("file1", dir + "/a1.src");
        for (int i = 1; i <= 6; ++i)
            other.Write(wxString::Format("file%d", i + 1), wxString::Format("%s/s%d.src", dir, i));
        other.Flush();
    }
    CloseByUser();
    SettingsStore::Commit();

    wxFileConfig stored(wxEmptyString, wxEmptyString, SettingsStore::FilePath(), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    const char* const expected[] = {"a5", "a4", "a3", "a2", "a1", "s1", "s2", "s3", "s4"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(dir + "/" + expected[i] + ".src", stored.Read(wxString::Format("file%d", i + 1)));
}
