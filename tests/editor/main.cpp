// Test entry: the real application object runs its start-up (identity,
// configuration, locale, help) without the main window; each test builds
// the windows it needs. Settings and the cache go to a private folder; the
// toolkit's complaints on standard error fail the test that caused them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include "app/app.h"
#include "guitest.h"
#include "stderrwatch.h"
#include "app/toolkitsettings.h"

wxIMPLEMENT_APP_NO_MAIN(App);

namespace {
// A failed check inside the toolkit means a window or a call it should never
// get; the program logs it, a test fails on it wherever it happens.
void FailOnAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "the toolkit's assertion failed in " << function.utf8_str().data() << ": "
        << condition.utf8_str().data() << " " << message.utf8_str().data();
}

// The toolkit shows the first top-level window of a process at a token size
// while it asks the window manager for the borders; controls with scroll
// bars squeezed into it complain. An empty window shown first takes that
// step, so that no test depends on another having run before it.
void LearnTheBorders()
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "borders");
    frame->Show();
    WaitFor([frame] { return frame->IsShownOnScreen(); });
    PumpEvents(100);
    frame->Destroy();
    PumpEvents();
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Appended last, so it reports before the result of each test is printed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new StderrWatch);

    char configTemplate[] = "/tmp/kestrel-tests-XXXXXX";
    const std::string home = mkdtemp(configTemplate);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);

    wxSetAssertHandler(FailOnAssertion);
    // As the program tells the toolkit before it starts: the file chooser
    // of the tests then keeps its settings without a warning either.
    ToolkitSettings::Choose();
    if (!wxEntryStart(argc, argv))
        return 2;
    // Messages go to the test output: a message box would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::DontCreateOnDemand();
    wxGetApp().PrepareRuntime();
    LearnTheBorders();
    const int result = RUN_ALL_TESTS();
    wxGetApp().OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    return result;
}
