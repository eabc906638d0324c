// Which languages count as installed: both catalogs present as files, in
// the toolkit's order, with "English" always offered last.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "runtime/languagecatalogs.h"

namespace {

// A program folder with a Lang folder that the test fills.
class CatalogTree {
public:
    CatalogTree()
    {
        // CreateTempFileName leaves an empty file behind to reserve the unique name, so that file
        // has to go before a folder can take its place.
        programDir = wxFileName::CreateTempFileName("kestrel-lang");
        wxRemoveFile(programDir);
        wxMkdir(programDir);
    }
    // Runs also when a failed ASSERT returns early from a test, so no tree is left in the
    // temporary folder.
    ~CatalogTree() { wxFileName::Rmdir(programDir, wxPATH_RMDIR_RECURSIVE); }

    // Creates Lang and the language's folder as needed. Each wxFFile is a temporary, closed and
    // flushed at the end of its statement, so the files are complete when the lookup runs.
    void Add(const wxString& language, std::initializer_list<const char*> files)
    {
        const wxString folder = programDir + "/Lang/" + language;
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* file : files)
            wxFFile(folder + "/" + file, "w").Write("catalog");
    }

    // A folder where a catalog file should be.
    void AddFolderNamed(const wxString& language, const char* name)
    {
        wxFileName::Mkdir(programDir + "/Lang/" + language + "/" + name, wxS_DIR_DEFAULT,
                          wxPATH_MKDIR_FULL);
    }

    wxString programDir;
};

// An unknown name gives wxLANGUAGE_UNKNOWN instead of a null dereference.
int IdOf(const char* canonicalName)
{
    const wxLanguageInfo* info = wxLocale::FindLanguageInfo(canonicalName);
    return info ? info->Language : wxLANGUAGE_UNKNOWN;
}

TEST(LanguageCatalogs, NeedsBothCatalogFiles)
{
    CatalogTree tree;
    tree.Add("es", {"messages.mo", "wxstd.mo"});
    tree.Add("fr", {"messages.mo"});
    tree.Add("de", {"wxstd.mo"});
    // Both names exist for "it", but messages.mo is a folder: a check for mere existence would
    // wrongly accept it.
    tree.Add("it", {"wxstd.mo"});
    tree.AddFolderNamed("it", "messages.mo");

    EXPECT_TRUE(HasLanguageCatalogs(tree.programDir, "es"));
    // "pt" was never added, so it covers a language without a folder.
    for (const char* name : {"fr", "de", "it", "pt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(HasLanguageCatalogs(tree.programDir, name));
    }
}

TEST(LanguageCatalogs, OffersOnlyEnglishWithoutCatalogs)
{
    CatalogTree tree;
    wxArrayString names;
    std::vector<int> ids;
    EnumerateLanguages(tree.programDir, names, ids);
    EXPECT_EQ(std::vector<wxString>{"English"}, std::vector<wxString>(names.begin(), names.end()));
    EXPECT_EQ(std::vector<int>{wxLANGUAGE_ENGLISH}, ids);
}

TEST(LanguageCatalogs, ListsInstalledLanguagesByIdentifierThenEnglish)
{
    CatalogTree tree;
    // Created in an order other than the expected one.
    tree.Add("es", {"messages.mo", "wxstd.mo"});
    tree.Add("de", {"messages.mo", "wxstd.mo"});
    tree.Add("en_US", {"messages.mo", "wxstd.mo"});
    // Complete catalogs for plain "en" must not give a second English entry: the expected list has
    // it once, at the end.
    tree.Add("en", {"messages.mo", "wxstd.mo"});
    tree.Add("fr", {"messages.mo"});
    tree.Add("xx_YY", {"messages.mo", "wxstd.mo"});

    std::vector<std::pair<int, wxString>> expected;
    for (const char* name : {"de", "en_US", "es"})
        expected.emplace_back(IdOf(name), wxLocale::GetLanguageInfo(IdOf(name))->Description);
    // Pairs compare by identifier first, so this gives the identifier order; English is appended
    // afterwards to stay last whatever its number.
    std::sort(expected.begin(), expected.end());
    expected.emplace_back(wxLANGUAGE_ENGLISH, "English");

    wxArrayString names;
    std::vector<int> ids;
    EnumerateLanguages(tree.programDir, names, ids);
    // The sizes must match before the loop below indexes both arrays.
    ASSERT_EQ(expected.size(), ids.size());
    ASSERT_EQ(expected.size(), names.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, ids[i]) << i;
        EXPECT_EQ(expected[i].second, names[i]) << i;
    }
    EXPECT_EQ("Spanish", names[2]);
}

TEST(LanguageCatalogs, StopsWhereTheMenuRunsOutOfIdentifiers)
{
    CatalogTree tree;
    int installed = 0;
    // Ten more languages than the limit are installed, so the list has to be cut. Identifiers
    // without a language give null and are passed over, and "en" is not counted.
    for (int id = wxLANGUAGE_UNKNOWN + 1; installed < kMaxLanguageEntries + 10; ++id) {
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(id);
        if (info && info->CanonicalName != "en") {
            tree.Add(info->CanonicalName, {"messages.mo", "wxstd.mo"});
            ++installed;
        }
    }
    wxArrayString names;
    std::vector<int> ids;
    EnumerateLanguages(tree.programDir, names, ids);
    // The limit includes the closing English entry, which leaves room for kMaxLanguageEntries - 1
    // installed languages.
    EXPECT_EQ(static_cast<size_t>(kMaxLanguageEntries), ids.size());
    EXPECT_EQ(wxLANGUAGE_ENGLISH, ids.back());
}

} // namespace
