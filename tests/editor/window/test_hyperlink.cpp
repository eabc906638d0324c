// The link control: its look, the copy to the clipboard, the clicks it
// leaves to its parent, and the order in which it tries to start a browser.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "guitest.h"
#include "window/hyperlink.h"
#include "testdialogs.h"

namespace {

// A wx label treats '&' as a mnemonic mark and a shell treats it as an operator, so tests that
// compare this address verbatim also notice when it is altered on its way through a label, a
// tooltip or a command line.
const char* const kUrl = "https://example.org/vessa?a=1&b=2";

// A frame with a panel holding one link, shown on screen.
class LinkWindow {
public:
    // With an empty url the control has to take its address from the label. The constructor waits
    // until the link is on screen, because the tests turn its position into screen coordinates for
    // a simulated pointer.
    explicit LinkWindow(const wxString& label, const wxString& url = wxEmptyString)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "link", wxPoint(60, 60), wxSize(420, 160));
        panel = new wxPanel(frame);
        link = new wxHyperlinksCtrl(panel, wxID_ANY, label, wxPoint(30, 40), wxDefaultSize,
                                    0, wxStaticTextNameStr, url);
        frame->Show();
        WaitFor([&] { return link->IsShownOnScreen(); });
        PumpEvents(200);
    }
    ~LinkWindow()
    {
        // Destroying the frame takes the panel and link with it. wx defers the deletion of a top
        // level window to the event loop, hence the pump afterwards.
        frame->Destroy();
        PumpEvents();
    }

    // The offset is counted from the link's top left corner; the result is in screen coordinates,
    // which wxUIActionSimulator::MouseMove expects.
    wxPoint Inside(const wxPoint& offset = wxPoint(4, 4)) const
    {
        return link->ClientToScreen(offset);
    }

    wxFrame* frame;
    wxPanel* panel;
    wxHyperlinksCtrl* link;
};

// A stand-in browser that writes its arguments, one per line, to a file.
class FakeBrowser {
public:
    FakeBrowser()
    {
        folder = wxFileName::CreateTempFileName("kestrel-browser");
        // CreateTempFileName has already created a file of that name, which must go before a
        // folder can take its place.
        wxRemoveFile(folder);
        wxMkdir(folder);
        program = folder + "/browser";
        record = folder + "/args";
        wxFFile script(program, "w");
        // The arguments go to a temporary name that is then renamed. Arguments() waits only for
        // the final name to exist, so it cannot read a half written list.
        script.Write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".tmp'\nmv '" + record
                     + ".tmp' '" + record + "'\n");
        // Closing flushes the script to disk; Linux also refuses to execute a file that is still
        // open for writing.
        script.Close();
        wxExecute("chmod +x " + program, wxEXEC_SYNC);
        wxGetEnv("BROWSER", &savedBrowser);
    }
    ~FakeBrowser()
    {
        wxSetEnv("BROWSER", savedBrowser);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    // The arguments the browser received, or nothing when it did not run
    // within a second.
    wxArrayString Arguments() const
    {
        wxArrayString args;
        // A browser that never runs costs the whole second of waiting, which is also how a test
        // proves that none was started.
        if (!WaitFor([&] { return wxFileExists(record); }, 1000))
            return args;
        wxString text;
        wxFFile(record).ReadAll(&text);
        // The last newline is cut off first, as it would otherwise add an empty argument:
        // "--kiosk\nURL\n" gives two entries. The '\0' turns off wxSplit's escape character, so
        // backslashes in arguments stay as they are.
        return wxSplit(text.BeforeLast('\n'), '\n', '\0');
    }

    wxString folder;
    wxString program;
    wxString record;
    wxString savedBrowser;
};

// The link's error box, with its text and caption.
class ExpectLinkError : public wxExpectModalBase<wxMessageDialog, ExpectLinkError> {
public:
    explicit ExpectLinkError(const wxString& text) : text(text) {}

protected:
    // Called in place of showing the box; the returned value becomes the result of its ShowModal.
    // The checks are EXPECT, since ASSERT needs a function returning void.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(text, dialog->GetMessage());
        EXPECT_EQ("Hyperlink Error", dialog->GetTitle());
        return wxID_OK;
    }

private:
    wxString text;
};

wxColour ForegroundOf(const wxWindow* window)
{
    return window->GetForegroundColour();
}

TEST(HyperlinkLook, TakesItsLabelAsAddressAndShowsItAsTooltip)
{
    LinkWindow window(kUrl);
    EXPECT_EQ(kUrl, window.link->GetLinkUrl());
    ASSERT_NE(nullptr, window.link->GetToolTip());
    EXPECT_EQ(kUrl, window.link->GetToolTip()->GetTip());
    // GetLabelText strips mnemonic marks, so an '&' that was not escaped in the label would be
    // missing here.
    EXPECT_EQ(kUrl, window.link->GetLabelText()) << "an '&' in an address is no mnemonic";
    EXPECT_EQ(wxColour(0, 0, 255), ForegroundOf(window.link));
    EXPECT_TRUE(window.link->GetFont().GetUnderlined());
}

TEST(HyperlinkLook, KeepsASeparateAddressApartFromItsLabel)
{
    LinkWindow window("Project page", kUrl);
    EXPECT_EQ(kUrl, window.link->GetLinkUrl());
    EXPECT_EQ(kUrl, window.link->GetToolTip()->GetTip());
    EXPECT_EQ("Project page", window.link->GetLabelText());
}

TEST(HyperlinkLook, HoverRestylesAndSetsTheHandCursorUntilThePointerLeaves)
{
    LinkWindow window("hover me");
    window.link->SetHoverEnabled(true);
    // The test sees the first colour at rest and the third under the pointer; the second is never
    // expected here.
    window.link->SetLinkColours(wxColour(0, 0, 255), wxColour(79, 47, 79), wxColour(255, 0, 0));
    const wxCursor hand(wxCURSOR_HAND);
    window.link->SetPointerCursor(hand);
    wxUIActionSimulator sim;
    // The pointer starts outside the link, which sits at (30, 40) in the panel, so that the next
    // move really enters it wherever an earlier test left the pointer.
    sim.MouseMove(window.frame->ClientToScreen(wxPoint(5, 5)));
    PumpEvents(100);
    sim.MouseMove(window.Inside());
    EXPECT_TRUE(WaitFor([&] { return ForegroundOf(window.link) == wxColour(255, 0, 0); }));
    EXPECT_TRUE(window.link->GetCursor().IsSameAs(hand));

    sim.MouseMove(window.frame->ClientToScreen(wxPoint(5, 5)));
    EXPECT_TRUE(WaitFor([&] { return ForegroundOf(window.link) == wxColour(0, 0, 255); }));
    // An invalid cursor means the link has none of its own again, so the one of its parent
    // applies.
    EXPECT_FALSE(window.link->GetCursor().IsOk());
}

TEST(HyperlinkClick, OpensTheAddressAndMarksTheLinkVisitedWithoutRestyling)
{
    LinkWindow window(kUrl);
    wxArrayString opened;
    // Without this the opener below would not be asked at all. The opener only records the address
    // and reports success, so no real browser starts.
    window.link->SetUseShellOpen(true);
    window.link->SetDesktopOpener([&](const wxString& url) {
        opened.push_back(url);
        return true;
    });
    wxUIActionSimulator sim;
    sim.MouseMove(window.Inside());
    PumpEvents();
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return !opened.empty(); }));
    EXPECT_EQ(kUrl, opened[0]);
    EXPECT_TRUE(window.link->IsVisited());
    EXPECT_EQ(wxColour(0, 0, 255), ForegroundOf(window.link))
        << "the visited colour waits for the next restyle";
}

TEST(HyperlinkClick, LeavesClicksToItsParentWhenItsOwnHandlingIsOff)
{
    LinkWindow window(kUrl);
    // Both switches matter: one stops the left click from opening the address, the other stops the
    // right click from popping up a modal menu.
    window.link->SetOpenOnClick(false);
    window.link->SetContextMenuEnabled(false);
    std::vector<std::pair<wxEventType, wxPoint>> clicks;
    auto record = [&](wxHyperlinkClickEvent& event) {
        EXPECT_EQ(window.link, event.GetEventObject());
        EXPECT_EQ(kUrl, event.GetURL());
        clicks.emplace_back(event.GetEventType(), event.GetPosition());
    };
    // The handlers sit on the panel, not on the link, so they run only if the event travels up to
    // the parent.
    window.panel->Bind(wxEVT_HYPERLINK_LEFT, record);
    window.panel->Bind(wxEVT_HYPERLINK_RIGHT, record);
    window.panel->Bind(wxEVT_HYPERLINK_MIDDLE, record);

    const wxPoint offset(6, 5);
    wxUIActionSimulator sim;
    sim.MouseMove(window.Inside(offset));
    PumpEvents();
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpEvents();
    sim.MouseClick(wxMOUSE_BTN_MIDDLE);
    PumpEvents();
    sim.MouseClick(wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(WaitFor([&] { return clicks.size() == 3; }));

    // The event carries its position in the parent's coordinates: a link at (30, 40) clicked at
    // offset (6, 5) reports (36, 45).
    const wxPoint expected = window.link->GetPosition() + offset;
    EXPECT_EQ(wxEVT_HYPERLINK_RIGHT, clicks[0].first);
    EXPECT_EQ(wxEVT_HYPERLINK_MIDDLE, clicks[1].first);
    EXPECT_EQ(wxEVT_HYPERLINK_LEFT, clicks[2].first);
    for (const auto& click : clicks)
        EXPECT_EQ(expected, click.second);
    // The left click marks the link visited even though the control opened nothing itself.
    EXPECT_TRUE(window.link->IsVisited());
}

TEST(HyperlinkCopy, ContextMenuPutsTheAddressOnTheClipboard)
{
    LinkWindow window("Project page", kUrl);
    // Known text goes in first, so an address left by an earlier copy cannot make the test pass.
    // The clipboard takes ownership of the data object.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("before"));
        wxTheClipboard->Close();
    }
    // The context menu is modal: the timer picks "Copy" while it is open.
    wxUIActionSimulator sim;
    wxTimer picker;
    picker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    // The timer must start before the click and fire within the 800 ms pumped after it; 400 ms
    // leaves time for the menu to open.
    picker.StartOnce(400);
    sim.MouseMove(window.Inside());
    PumpEvents();
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpEvents(800);

    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->GetData(text);
    wxTheClipboard->Close();
    EXPECT_EQ(kUrl, text.GetText());
}

// The order of attempts: a given browser command alone; otherwise the desktop
// when enabled, then the BROWSER command; a message when nothing started.
TEST(HyperlinkOpenUrl, TriesTheDesktopThenTheBrowserVariable)
{
    struct Case {
        const char* name;
        bool useShellOpen;
        bool desktopSucceeds;
        bool desktopAsked;
        bool browserRuns;
    };
    // Columns two and three set up the case, the last two are expected. In the third row the
    // desktop would succeed, yet it must not be asked, and the browser runs instead.
    const Case cases[] = {
        {"desktop opens it", true, true, true, false},
        {"desktop fails", true, false, true, true},
        {"desktop not enabled", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, so a record written for an earlier row cannot be mistaken
        // for this one's.
        FakeBrowser browser;
        wxSetEnv("BROWSER", browser.program);
        bool asked = false;
        // The empty second argument means that no browser command is given, which is what lets the
        // desktop and BROWSER be tried.
        const bool opened = OpenUrl(kUrl, wxEmptyString, true, c.useShellOpen,
                                    [&](const wxString&) {
                                        asked = true;
                                        return c.desktopSucceeds;
                                    });
        EXPECT_TRUE(opened);
        EXPECT_EQ(c.desktopAsked, asked);
        if (c.browserRuns) {
            const wxArrayString args = browser.Arguments();
            // The whole address must arrive as a single argument, not split or cut at its '&'.
            ASSERT_EQ(1u, args.size());
            EXPECT_EQ(kUrl, args[0]);
        } else {
            EXPECT_TRUE(browser.Arguments().empty());
        }
    }
}

// How the BROWSER value becomes a program and its arguments.
TEST(HyperlinkOpenUrl, BuildsTheBrowserArgumentsFromTheVariable)
{
    struct Case {
        const char* format;      // {} stands for the fake browser's path
        std::vector<wxString> expected;
    };
    // Every %s or %1 is replaced by the address, also inside a word. Without a placeholder only
    // the program is kept and the address is its sole argument, so --private disappears. Quotes
    // and leading blanks around the program are dropped, and of a list separated by colons the
    // first entry is used.
    const Case cases[] = {
        {"{} --new-window %s", {"--new-window", kUrl}},
        {"{} --url=%1 %1", {wxString("--url=") + kUrl, kUrl}},
        {"\"{}\" --private", {kUrl}},
        {"  {} --private", {kUrl}},
        {"{}:/usr/bin/other", {kUrl}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        FakeBrowser browser;
        wxString value = c.format;
        value.Replace("{}", browser.program);
        wxSetEnv("BROWSER", value);
        // The desktop is switched off, so the call goes straight to the BROWSER value.
        EXPECT_TRUE(OpenUrl(kUrl, wxEmptyString, true, false));
        const wxArrayString args = browser.Arguments();
        EXPECT_EQ(c.expected, std::vector<wxString>(args.begin(), args.end()));
    }
}

TEST(HyperlinkOpenUrl, ReportsABrowserThatCannotStart)
{
    // No script runs here; the object serves to put BROWSER back when the test ends.
    FakeBrowser browser;
    auto desktopFails = [](const wxString&) { return false; };
    // Three ways to fail: no command, a path that does not exist, and a bare name that is not
    // found.
    for (const char* value : {"", "/nonexistent/browser %s", "no-such-browser-here"}) {
        SCOPED_TRACE(value);
        wxSetEnv("BROWSER", value);
        // wxTEST_DIALOG answers the box through the expectation and fails the test if it does not
        // appear.
        wxTEST_DIALOG(EXPECT_FALSE(OpenUrl(kUrl, wxEmptyString, true, true, desktopFails)),
                      ExpectLinkError("Unable to launch default browser."));
    }
    // Without reports the failure is silent.
    EXPECT_FALSE(OpenUrl(kUrl, wxEmptyString, false, true, desktopFails));
}

TEST(HyperlinkOpenUrl, UsesAGivenBrowserCommandAlone)
{
    FakeBrowser browser;
    // BROWSER names a program that does not exist, so recorded arguments can only come from the
    // given command.
    wxSetEnv("BROWSER", "/nonexistent/never-used");
    bool asked = false;
    auto desktop = [&](const wxString&) { return asked = true; };
    EXPECT_TRUE(OpenUrl(kUrl, browser.program + " --kiosk", true, true, desktop));
    const wxArrayString args = browser.Arguments();
    // Unlike a BROWSER value without a placeholder, a given command keeps its own arguments, and
    // the address follows them.
    EXPECT_EQ((std::vector<wxString>{"--kiosk", kUrl}),
              std::vector<wxString>(args.begin(), args.end()));
    EXPECT_FALSE(asked);

    // A given command that fails is not followed by the desktop or BROWSER; the message says
    // "specified" instead of "default".
    wxTEST_DIALOG(EXPECT_FALSE(OpenUrl(kUrl, "/nonexistent/browser", true, true, desktop)),
                  ExpectLinkError("Unable to launch specified browser."));
    EXPECT_FALSE(asked);
}

} // namespace
