// The application shell: identity, configuration store, locale, help, the
// program's own folder, and the images compiled into the program.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "app/app.h"
#include "guitest.h"
#include "kestrelprocess.h"
#include "logcapture.h"
#include "runtime/programpath.h"
#include "runtime/resources.h"
#include "testdialogs.h"

TEST(AppTest, SettingsLiveInTheXdgConfigFolderUnderTheProgramsName)
{
    EXPECT_EQ(wxTheApp->GetAppName(), "Kestrel");
    EXPECT_EQ(wxTheApp->GetVendorName(), "Droslin");

    wxConfigBase* config = wxConfigBase::Get();
    config->Write("lang-probe", 1L);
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

// The program's handler for the toolkit's failed checks writes a line and
// returns: no box waits for a click (the default handler's would).
TEST(AppTest, AFailedCheckOfTheToolkitIsLoggedWithoutABox)
{
    char name[] = "/tmp/kestrel-assert-XXXXXX";
    const int log = mkstemp(name);
    ASSERT_LE(0, log);
    unlink(name);
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(log, STDERR_FILENO);
    const wxAssertHandler_t previous = wxSetAssertHandler(App::LogAssertion);
    {
        UnexpectedDialogGuard noBox;
        wxFAIL_MSG("probe of the handler");
    }
    wxSetAssertHandler(previous);
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text(4096, '\0');
    const ssize_t got = pread(log, &text[0], text.size(), 0);
    close(log);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    EXPECT_EQ(0u, text.find("Kestrel: assertion failed in ")) << text;
    EXPECT_NE(std::string::npos, text.find("probe of the handler")) << text;
    EXPECT_NE(std::string::npos, text.find("test_app.cpp")) << text;
}

// A machine without a Spanish system locale leaves the character type at
// plain C, where the C library hands its messages over in ASCII: a save to
// a read-only disk read "Sistema de ficheros de s?lo lectura".
TEST(AppTest, SystemMessagesInSpanishKeepTheirAccents)
{
    if (!wxFileExists("/usr/share/locale/es/LC_MESSAGES/libc.mo"))
        GTEST_SKIP() << "no Spanish catalog of the C library";
    const std::string type = setlocale(LC_CTYPE, nullptr);
    const std::string messages = setlocale(LC_MESSAGES, nullptr);
    wxString language;
    const bool hadLanguage = wxGetEnv("LANGUAGE", &language);
    setlocale(LC_CTYPE, "C");

    App::TranslateToolkitTexts(wxLANGUAGE_SPANISH);
    const wxString text = wxSysErrorMsgStr(EROFS);

    setlocale(LC_CTYPE, type.c_str());
    setlocale(LC_MESSAGES, messages.c_str());
    if (hadLanguage)
        wxSetEnv("LANGUAGE", language);
    else
        wxUnsetEnv("LANGUAGE");
    EXPECT_EQ(wxString::FromUTF8("Sistema de ficheros de s\xc3\xb3lo lectura"), text);
}

TEST(AppTest, ProgramFolderIsThatOfTheRunningExecutable)
{
    char* real = realpath("/proc/self/exe", nullptr);
    ASSERT_TRUE(real);
    EXPECT_EQ(wxFileName(GetProgramPath()).GetFullPath(), wxFileName(real).GetFullPath());
    EXPECT_EQ(GetProgramDir(), wxFileName(real).GetPath());
    EXPECT_FALSE(GetProgramDir().EndsWith("/"));
    // The build tree has no installed data folder: the data is beside us.
    EXPECT_EQ(GetDataDir(), GetProgramDir());
    free(real);
}

// The fonts are loaded on a thread of its own while the window is built
// (the font configuration first). Once the toolkit added its file name encoding to the environment
// while that thread was reading it, which can free the environment under
// the reader: a crash at start-up. In Spanish the language is set too, and
// a desktop's start-up notice is taken out of the environment.
TEST(AppProcess, NothingChangesTheEnvironmentOrLocaleWhileFontsAreRead)
{
    const std::string home = MakeTempFolder("kestrel-envguard").ToStdString();
    ASSERT_TRUE(wxDirExists(home));
    WriteBytes(home + "/Kestrel.conf", "lang=735\n");
    const std::string errors = home + "/stderr.txt";
    KestrelProcess kestrel(home, {},
                           {"LD_PRELOAD=" ENVIRONMENT_GUARD_PATH, "DESKTOP_STARTUP_ID=envguard_TIME0",
                            "G_FILENAME_ENCODING", "LANGUAGE"},
                           errors);
    const unsigned long window = kestrel.WaitForMainWindow();
    ASSERT_NE(0u, window);
    // The held reading is over by then.
    PumpEvents(1000);
    EXPECT_TRUE(WIFEXITED(kestrel.Quit(window)));

    EXPECT_EQ("", ReadBytes(errors));
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}

TEST(ResourcesTest, ImagesAreFoundByNameInAnyLetterCase)
{
    for (const char* name : {"BMP_NEW", "bmp_paste", "Bmp_Undo"}) {
        const wxBitmap bitmap = LoadResourceBitmap(name);
        ASSERT_TRUE(bitmap.IsOk()) << name;
        EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16)) << name;
    }
    // The tool images are drawn on magenta, the colour made transparent.
    const wxImage image = LoadResourceBitmap("BMP_NEW").ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)),
              wxColour(255, 0, 255));
}

TEST(ResourcesTest, IconComesInFiveSizes)
{
    const wxIconBundle icons = LoadResourceIcons("APP_ICON");
    ASSERT_EQ(icons.GetIconCount(), 5u);
    for (int size : {16, 32, 48, 64, 128})
        EXPECT_EQ(icons.GetIconOfExactSize(size).GetWidth(), size);
}

// Decoded on another thread while the window is built, the images are
// those decoded on the spot; each is taken once, and a second load of the
// same name decodes it again.
TEST(ResourcesTest, ImagesDecodedAheadAreTheSameAsDecodedOnTheSpot)
{
    auto pixels = [](const wxBitmap& bitmap) {
        const wxImage image = bitmap.ConvertToImage();
        std::string bytes(reinterpret_cast<const char*>(image.GetData()),
                          image.GetWidth() * image.GetHeight() * 3);
        if (image.HasAlpha())
            bytes.append(reinterpret_cast<const char*>(image.GetAlpha()),
                         image.GetWidth() * image.GetHeight());
        return bytes;
    };
    const std::string onTheSpot = pixels(LoadResourceBitmap("BMP_SAVE"));
    const wxIconBundle iconsOnTheSpot = LoadResourceIcons("APP_ICON");

    StartDecodingResources();
    EXPECT_EQ(onTheSpot, pixels(LoadResourceBitmap("BMP_SAVE")));
    EXPECT_EQ(onTheSpot, pixels(LoadResourceBitmap("bmp_save")));
    const wxIconBundle icons = LoadResourceIcons("APP_ICON");
    ASSERT_EQ(iconsOnTheSpot.GetIconCount(), icons.GetIconCount());
    for (size_t i = 0; i < icons.GetIconCount(); ++i) {
        wxBitmap ahead, spot;
        ahead.CopyFromIcon(icons.GetIconByIndex(i));
        spot.CopyFromIcon(iconsOnTheSpot.GetIconByIndex(i));
        EXPECT_EQ(pixels(spot), pixels(ahead)) << i;
    }
    StopDecodingResources();
    EXPECT_EQ(onTheSpot, pixels(LoadResourceBitmap("BMP_SAVE")));
}

TEST(ResourcesTest, UnknownNameGivesNothingAndSaysSo)
{
    LogCapture log;
    EXPECT_FALSE(LoadResourceBitmap("BMP_NONE").IsOk());
    EXPECT_TRUE(LoadResourceIcons("NO_ICON").IsEmpty());
    EXPECT_EQ(log.errors.size(), 2u);
}
