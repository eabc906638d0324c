// The Language menu of the main window: the entries for the catalogs found
// beside the program, the tick on the current language, and what a pick
// stores and asks.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "app/app.h"
#include "guitest.h"
#include "window/mainframe.h"
#include "runtime/programpath.h"
#include "editing/stc.h"
#include "testdialogs.h"

namespace {

// Catalog folders put beside the program for one test and removed after it;
// their files are copies of the Spanish catalogs that the build installs.
class ExtraCatalogs {
public:
    // Only folders recorded by Add are removed, so the installed catalogs stay.
    ~ExtraCatalogs()
    {
        for (const wxString& folder : folders)
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    // Returns false if the folder exists already, so that an installed catalog is neither
    // overwritten nor deleted at the end. It also returns false when a copy fails.
    bool Add(const wxString& language, std::initializer_list<const char*> files)
    {
        const wxString lang = GetDataDir() + "/Lang/";
        const wxString folder = lang + language;
        if (wxDirExists(folder))
            return false;
        wxMkdir(folder);
        // Recorded before the copying starts, so a folder left half filled by a failed copy is
        // still removed.
        folders.push_back(folder);
        for (const char* file : files)
            if (!wxCopyFile(lang + "es/" + file, folder + "/" + file))
                return false;
        return true;
    }

private:
    std::vector<wxString> folders;
};

// The question after a pick, checked for text, caption, buttons and icon.
class ExpectRestartQuestion : public wxExpectModalBase<wxMessageDialog, ExpectRestartQuestion> {
public:
    // The answer is the button id that the question returns to the program, as if the user had
    // pressed it.
    explicit ExpectRestartQuestion(int answer) : answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ("The change of language will take effect the next time you start the "
                  "application\nDo you want to exit now?",
                  dialog->GetMessage());
        EXPECT_EQ("Kestrel", dialog->GetCaption());
        const long style = dialog->GetMessageDialogStyle();
        // The style is masked down to its button bits, so an additional Cancel or OK button would
        // fail the comparison too.
        EXPECT_EQ(wxYES_NO, style & (wxYES_NO | wxCANCEL | wxOK));
        EXPECT_TRUE(style & wxICON_QUESTION);
        return answer;
    }

private:
    int answer;
};

// One menu entry as the tests compare it: command id, label without mnemonic marks, and tick.
struct Entry {
    int id;
    wxString label;
    bool checked;
    bool operator==(const Entry& other) const
    {
        return id == other.id && label == other.label && checked == other.checked;
    }
};

// GoogleTest finds this operator through the type's namespace and uses it to print entries
// readably when two lists differ.
std::ostream& operator<<(std::ostream& out, const Entry& entry)
{
    return out << entry.id << " " << entry.label << (entry.checked ? " (ticked)" : "");
}

// The entries as the menu shows them once opened.
std::vector<Entry> LanguageEntries(MainFrame* frame)
{
    wxMenuBar* menus = frame->GetMenuBar();
    const int index = menus->FindMenu("Language");
    std::vector<Entry> entries;
    // Without a Language menu the list stays empty, and the caller's comparison reports the
    // difference.
    if (index == wxNOT_FOUND)
        return entries;
    // The menu must be opened before its items are read, since it is empty until then. LookAtMenu
    // is expected to return an empty string.
    EXPECT_EQ("", LookAtMenu(frame, index));
    for (wxMenuItem* item : menus->GetMenu(index)->GetMenuItems()) {
        EXPECT_EQ(wxITEM_RADIO, item->GetKind());
        entries.push_back({item->GetId(), item->GetItemLabelText(), item->IsChecked()});
    }
    return entries;
}

// Looks up the toolkit's own record for a code such as "es", so the tests take numbers and
// descriptions from wx instead of repeating them.
const wxLanguageInfo* Language(const char* canonicalName)
{
    return wxLocale::FindLanguageInfo(canonicalName);
}

long StoredLanguage()
{
    // No wxLANGUAGE value is negative, so -1 still standing after the read shows that nothing was
    // stored.
    long lang = -1;
    wxConfigBase::Get()->Read("lang", &lang);
    return lang;
}

// Chooses an entry, once the menu has been opened as a user would have.
void Pick(MainFrame* frame, int id)
{
    // The entries get their ids when the menu first opens, so an event sent before that would have
    // no entry behind it.
    EXPECT_EQ("", LookAtMenu(frame, frame->GetMenuBar()->FindMenu("Language")));
    wxCommandEvent pick(wxEVT_MENU, id);
    // The event is handled before this call returns, so the question comes up inside the
    // wxTEST_DIALOG that wraps Pick.
    frame->ProcessWindowEvent(pick);
}

class LanguageMenu : public ::testing::Test {
protected:
    // The settings are reset before and after each test, so a language stored by one pick does not
    // reach the next test.
    void SetUp() override { ResetConfig(); }
    void TearDown() override
    {
        // The pointer is null when a test never opened the window or has already seen it close.
        if (frame)
            CloseMainFrame(frame);
        ResetConfig();
    }

    MainFrame* frame = nullptr;
};

TEST_F(LanguageMenu, OffersTheBuiltCatalogsThenEnglishAndTicksTheCurrentLanguage)
{
    ASSERT_EQ(wxLANGUAGE_ENGLISH, wxGetApp().GetLanguage());
    frame = OpenMainFrame();
    const int index = frame->GetMenuBar()->FindMenu("Language");
    ASSERT_NE(wxNOT_FOUND, index);
    EXPECT_EQ(0u, frame->GetMenuBar()->GetMenu(index)->GetMenuItemCount())
        << "the catalogs are looked for when the menu first opens";
    // English comes last although it would sort before Spanish.
    const std::vector<Entry> expected = {
        {ID_LANGUAGE_FIRST, "Spanish", false},
        {ID_LANGUAGE_FIRST + 1, "English", true},
    };
    EXPECT_EQ(expected, LanguageEntries(frame));
}

TEST_F(LanguageMenu, ListsEveryCompleteCatalogFolderInTheToolkitsOrder)
{
    ExtraCatalogs extra;
    ASSERT_TRUE(extra.Add("gl", {"messages.mo", "wxstd.mo"}));
    ASSERT_TRUE(extra.Add("eu", {"messages.mo", "wxstd.mo"}));
    ASSERT_TRUE(extra.Add("ca", {"messages.mo"})) << "only one file: not offered";
    ASSERT_TRUE(extra.Add("en", {"messages.mo", "wxstd.mo"})) << "plain English: built in";
    frame = OpenMainFrame();

    std::vector<const wxLanguageInfo*> installed = {Language("es"), Language("eu"),
                                                    Language("gl")};
    // The expected order follows the toolkit's language numbers, not the alphabet. Sorting by them
    // here keeps the test free of assumptions about their values.
    std::sort(installed.begin(), installed.end(),
              [](const wxLanguageInfo* a, const wxLanguageInfo* b) {
                  return a->Language < b->Language;
              });
    std::vector<Entry> expected;
    // The id comes from the number of entries already in the list: the three catalogs get
    // ID_LANGUAGE_FIRST to +2, which leaves +3 for English.
    for (const wxLanguageInfo* info : installed)
        expected.push_back({ID_LANGUAGE_FIRST + static_cast<int>(expected.size()),
                            info->Description, false});
    expected.push_back({ID_LANGUAGE_FIRST + 3, "English", true});
    EXPECT_EQ(expected, LanguageEntries(frame));

    // A pick stores the identifier behind the entry, here the second one.
    wxTEST_DIALOG(Pick(frame, ID_LANGUAGE_FIRST + 1), ExpectRestartQuestion(wxID_NO));
    // The menu id is only a position; what must be stored is the toolkit's number for the language
    // at that position.
    EXPECT_EQ(installed[1]->Language, StoredLanguage());
}

TEST_F(LanguageMenu, APickIsStoredAndAnsweringNoKeepsWorking)
{
    frame = OpenMainFrame();
    // With just the built catalogs, the first entry is Spanish and the next one English.
    wxTEST_DIALOG(Pick(frame, ID_LANGUAGE_FIRST), ExpectRestartQuestion(wxID_NO));
    EXPECT_EQ(wxLANGUAGE_SPANISH, StoredLanguage());
    // Time for a close to take effect, if one had wrongly been asked for, before the window is
    // looked for.
    PumpEvents(200);
    EXPECT_FALSE(wxTopLevelWindows.empty()) << "still running";
    EXPECT_EQ(wxLANGUAGE_ENGLISH, wxGetApp().GetLanguage()) << "until the next start";

    // The last pick wins.
    wxTEST_DIALOG(Pick(frame, ID_LANGUAGE_FIRST + 1), ExpectRestartQuestion(wxID_NO));
    EXPECT_EQ(wxLANGUAGE_ENGLISH, StoredLanguage());
}

TEST_F(LanguageMenu, AnsweringYesClosesTheWindow)
{
    frame = OpenMainFrame();
    wxTEST_DIALOG(Pick(frame, ID_LANGUAGE_FIRST), ExpectRestartQuestion(wxID_YES));
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
    // The window is gone by now, so the pointer is cleared to keep TearDown from closing it a
    // second time.
    frame = nullptr;
    EXPECT_EQ(wxLANGUAGE_SPANISH, StoredLanguage());
}

TEST_F(LanguageMenu, UnsavedChangesCanStillKeepTheWindowOpen)
{
    frame = OpenMainFrame();
    // Typed text makes the document modified, so closing has to ask about it first.
    frame->GetEditor()->AddText("nop");
    // Two boxes are expected in this order: Yes to the restart question starts the close, then
    // Cancel on the question about "Untitled" stops it.
    wxTEST_DIALOG(Pick(frame, ID_LANGUAGE_FIRST), ExpectRestartQuestion(wxID_YES),
                  ExpectQuestion("Untitled", wxID_CANCEL));
    PumpEvents(200);
    EXPECT_FALSE(wxTopLevelWindows.empty());
    EXPECT_EQ(wxLANGUAGE_SPANISH, StoredLanguage()) << "the choice stays stored";
}

} // namespace
