// The application shell: identity, configuration store, locale, help, the
// program's own folder, and the images compiled into the program.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "app.h"
#include "logcapture.h"
#include "programpath.h"
#include "resources.h"

TEST(AppTest, SettingsLiveInTheXdgConfigFolderUnderTheProgramsName)
{
    EXPECT_EQ(wxTheApp->GetAppName(), "Kestrel");
    EXPECT_EQ(wxTheApp->GetVendorName(), "Droslin");

    wxConfigBase* config = wxConfigBase::Get();
    config->Write("lang-probe", 1L);
    // Flush puts the file on disk, so its place can be checked. The probe entry is then deleted
    // from the configuration object.
    config->Flush();
    config->DeleteEntry("lang-probe");
    const wxString configHome = wxGetenv("XDG_CONFIG_HOME");
    const wxString home = wxGetenv("HOME");
    EXPECT_TRUE(wxFileName::FileExists(configHome + "/Kestrel.conf"));
    EXPECT_FALSE(wxFileName::FileExists(home + "/.Kestrel"));
}

TEST(AppTest, FirstStartIsInEnglishWithTheHelpControllerReady)
{
    EXPECT_EQ(wxGetApp().GetLanguage(), wxLANGUAGE_ENGLISH);
    EXPECT_NE(wxGetApp().GetHelpController(), nullptr);
}

TEST(AppTest, ProgramFolderIsThatOfTheRunningExecutable)
{
    // The link /proc/self/exe leads to the running executable. Given a null buffer, realpath
    // allocates the result, hence the free at the end.
    char* real = realpath("/proc/self/exe", nullptr);
    ASSERT_TRUE(real);
    EXPECT_EQ(wxFileName(GetProgramPath()).GetFullPath(), wxFileName(real).GetFullPath());
    EXPECT_EQ(GetProgramDir(), wxFileName(real).GetPath());
    EXPECT_FALSE(GetProgramDir().EndsWith("/"));
    // The build tree has no installed data folder: the data is beside us.
    EXPECT_EQ(GetDataDir(), GetProgramDir());
    free(real);
}

TEST(ResourcesTest, ImagesAreFoundByNameInAnyLetterCase)
{
    // Upper, lower and mixed case each have to find their image.
    for (const char* name : {"BMP_NEW", "bmp_paste", "Bmp_Undo"}) {
        const wxBitmap bitmap = LoadResourceBitmap(name);
        ASSERT_TRUE(bitmap.IsOk()) << name;
        EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16)) << name;
    }
    // The tool images are drawn on magenta, the colour made transparent.
    const wxImage image = LoadResourceBitmap("BMP_NEW").ConvertToImage();
    // The corner pixel stands for the background here: red and blue full, green zero.
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)),
              wxColour(255, 0, 255));
}

TEST(ResourcesTest, IconComesInFiveSizes)
{
    const wxIconBundle icons = LoadResourceIcons("APP_ICON");
    ASSERT_EQ(icons.GetIconCount(), 5u);
    // The lookup accepts no neighbouring size, so with a count of five these are exactly the sizes
    // in the bundle.
    for (int size : {16, 32, 48, 64, 128})
        EXPECT_EQ(icons.GetIconOfExactSize(size).GetWidth(), size);
}

TEST(ResourcesTest, UnknownNameGivesNothingAndSaysSo)
{
    // Collects the log messages of both failed loads. Each must report one error, which makes two.
    LogCapture log;
    EXPECT_FALSE(LoadResourceBitmap("BMP_NONE").IsOk());
    EXPECT_TRUE(LoadResourceIcons("NO_ICON").IsEmpty());
    EXPECT_EQ(log.errors.size(), 2u);
}
