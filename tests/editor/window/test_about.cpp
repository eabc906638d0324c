// The About box: fixed size, its texts and fonts, translated when a catalog
// is loaded, its link, and the About command that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <wx/button.h>
#include <wx/html/helpctrl.h>
#include <wx/filename.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/uiaction.h>

#include "window/about.h"
#include "app/app.h"
#include "guitest.h"
#include "spanishlocale.h"
#include "window/hyperlink.h"
#include "window/mainframe.h"
#include "runtime/programpath.h"

namespace {

// Checks the About box from several sides: its layout, its banner picture, its link, its
// translation and the command that opens it. The helpers walk a dialog's window tree and hand back
// texts or a control of a wanted class, and the tests compare these with the tables of English and
// Spanish strings or with fixed measures. Tests that compare both languages take what they need
// from an English box first and load the Spanish catalog afterwards, so that order matters. The
// command test drives a real main window and closes the modal box with a simulated mouse click.
// The last test leaves the box and reads the help book through the application's help controller.
const wxSize kAboutSize(383, 350);

// Once shown, the window manager may correct the size by the difference
// between the decorations the toolkit guessed and the real ones.
::testing::AssertionResult ShownAtAboutSize(const wxSize& size)
{
    // The allowance applies to each axis on its own and in both directions: 391x342 is off by 8
    // and -8 and passes, while 392x350 is off by 9 and fails.
    const wxSize off = size - kAboutSize;
    if (std::abs(off.x) <= 8 && std::abs(off.y) <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << size.x << "x" << size.y;
}

// Every static text of the dialog in creation order, links excluded.
std::vector<wxStaticText*> Texts(wxWindow* window)
{
    // Walks the tree depth first: a text is added before anything nested in it, and siblings keep
    // the order of GetChildren(). Two boxes built the same way therefore give lists that match
    // index by index.
    std::vector<wxStaticText*> texts;
    for (wxWindow* child : window->GetChildren()) {
        if (wxStaticText* text = wxDynamicCast(child, wxStaticText))
            texts.push_back(text);
        const std::vector<wxStaticText*> inner = Texts(child);
        texts.insert(texts.end(), inner.begin(), inner.end());
    }
    return texts;
}

// Searches depth first and returns the first match, or null when there is none. Only descendants
// are looked at, never the window passed in. T needs wxWidgets class information, because
// wxDynamicCast relies on it.
template <class T>
T* Find(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (T* found = wxDynamicCast(child, T))
            return found;
        if (T* found = Find<T>(child))
            return found;
    }
    return nullptr;
}

// The translatable texts of the box with their Spanish translations.
const std::map<wxString, wxString>& Translatable()
{
    // The key is the English label and the value what the Spanish box must show. The heading maps
    // to itself, so it has to stay unchanged. Accented texts go through FromUTF8 so that their
    // bytes are not read in the current locale's encoding.
    static const std::map<wxString, wxString> texts = {
        {"Vessa II - Kestrel", "Vessa II - Kestrel"},
        {"Developed by:", "Desarrollado por:"},
        {"Directed by:", "Dirigido por:"},
        {"Website:", wxString::FromUTF8("Página web:")},
        {"Final Project", "Proyecto Fin de Carrera"},
        {"Computer Science", wxString::FromUTF8("Ingeniería Informática")},
    };
    return texts;
}

// The built-in credits name roles, not people, and are translated too.
const std::map<wxString, wxString>& BuiltInCredits()
{
    // Kept apart from Translatable() because that table's keys must all appear in the box, while
    // these are only looked up when a label happens to match one.
    static const std::map<wxString, wxString> texts = {
        {"Kestrel developers", "Desarrolladores de Kestrel"},
        {"Vessa II course staff", "Profesorado del curso de Vessa II"},
        {"Kestrel maintainers", "Mantenedores de Kestrel"},
        {"Computer architecture teaching tools",
         "Herramientas docentes de arquitectura de computadores"},
    };
    return texts;
}

// The box does not grow with its texts, so they must fit as they are.
void ExpectEveryLineVisible(DAbout& about)
{
    // Two different failures are caught: a text reaching outside its parent, and a text inside it
    // that was given less room than its best size asks for.
    for (wxStaticText* text : Texts(&about)) {
        const wxRect box = text->GetParent()->GetScreenRect();
        EXPECT_TRUE(box.Contains(text->GetScreenRect())) << text->GetLabel() << " is cut off";
        EXPECT_GE(text->GetSize().y, text->GetBestSize().y) << text->GetLabel() << " is squeezed";
        EXPECT_GE(text->GetSize().x, text->GetBestSize().x) << text->GetLabel() << " is squeezed";
    }
    // The client area is moved to screen coordinates so that it can be compared with the button's
    // screen rectangle.
    const wxRect client(about.ClientToScreen(wxPoint(0, 0)), about.GetClientSize());
    EXPECT_TRUE(client.Contains(about.FindWindow(wxID_OK)->GetScreenRect()));
}

// Keeps the order of Texts(), which the translation test needs to pair English and Spanish labels.
std::vector<wxString> Labels(wxWindow* window)
{
    std::vector<wxString> labels;
    for (wxStaticText* text : Texts(window))
        labels.push_back(text->GetLabel());
    return labels;
}

TEST(AboutBox, ShowsItsTextsAtItsFixedSize)
{
    DAbout about(nullptr);
    // The exact size can be asserted only before Show(); afterwards the window manager may have
    // adjusted it, hence the tolerant check below.
    EXPECT_EQ(kAboutSize, about.GetSize());
    about.Show();
    PumpEvents(200);
    EXPECT_TRUE(ShownAtAboutSize(about.GetSize()));
    EXPECT_EQ("About Kestrel", about.GetTitle());
    EXPECT_FALSE(about.HasFlag(wxRESIZE_BORDER));

    const std::vector<wxString> labels = Labels(&about);
    for (const auto& text : Translatable())
        EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), text.first)) << text.first;
    // The loop above only proves that the expected texts are there; the count also catches an
    // extra or a missing line.
    EXPECT_EQ(10u, labels.size()) << "heading, two labels, three names, four more lines";

    ExpectEveryLineVisible(about);

    for (wxStaticText* text : Texts(&about)) {
        const wxString label = text->GetLabel();
        // Compared as equality below, so a heading that lost its bold face fails and so does any
        // other text that gained it.
        const bool bold = label == "Vessa II - Kestrel" || label == "Developed by:"
                          || label == "Directed by:";
        EXPECT_EQ(bold, text->GetFont().GetWeight() == wxFONTWEIGHT_BOLD) << label;
    }

    wxStaticBitmap* banner = Find<wxStaticBitmap>(&about);
    ASSERT_NE(nullptr, banner);
    EXPECT_EQ(wxSize(377, 63), banner->GetBitmap().GetSize());

    wxButton* ok = wxDynamicCast(about.FindWindow(wxID_OK), wxButton);
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ("OK", ok->GetLabel());
}

// Returns an image of its own, so the result stays usable after the dialog is destroyed. The box
// must contain a static bitmap.
wxImage BannerImage(DAbout& about)
{
    return Find<wxStaticBitmap>(&about)->GetBitmap().ConvertToImage();
}

// Where the editor's name is written in the banner: the bright pixels
// below the machine's name and left of the rule.
wxRect NameIn(const wxImage& banner)
{
    // Stays empty when no pixel is bright enough, which then fails the caller's width check.
    wxRect found;
    for (int y = 38; y < banner.GetHeight(); ++y) {
        for (int x = 0; x < 219; ++x) {
            // Only the red channel is tested. The first hit sets the rectangle and later ones
            // stretch it: hits at (20,40) and (150,55) give x 20, y 40, width 131 and height 16.
            if (banner.GetRed(x, y) > 150)
                found = found.IsEmpty() ? wxRect(x, y, 1, 1) : found.Union(wxRect(x, y, 1, 1));
        }
    }
    return found;
}

TEST(AboutBox, TheBannerNamesTheEditorInTheInterfaceLanguage)
{
    wxImage english;
    {
        // This box must be built and gone before the Spanish catalog is loaded, or both images
        // would show the same language.
        DAbout about(nullptr);
        english = BannerImage(about);
    }
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    DAbout about(nullptr);
    const wxImage translated = BannerImage(about);
    for (const wxRect& name : {NameIn(english), NameIn(translated)}) {
        // Whole, and before the rule with room to spare.
        EXPECT_GT(name.width, 120) << name.x << "+" << name.width;
        EXPECT_GE(name.x, 12);
        // NameIn() scans up to column 218, so a limit of 213 demands at least five dark columns at
        // the right edge of the scanned area.
        EXPECT_LE(name.GetRight(), 213) << "reaches the rule";
        EXPECT_GE(name.GetBottom(), 52) << "on the picture's baseline";
    }
    // Equal sizes are a precondition of the memcmp, whose length comes from the English image
    // alone, at three bytes per pixel.
    ASSERT_EQ(english.GetSize(), translated.GetSize());
    EXPECT_NE(0, memcmp(english.GetData(), translated.GetData(),
                        3 * english.GetWidth() * english.GetHeight()))
        << "the Spanish name is written instead of the English one";
}

TEST(AboutBox, LinksToTheWebsiteOrElseTheUserGuideBesideTheProgram)
{
    const wxString guide = GetDataDir() + "/guide/index.html";
    EXPECT_EQ(wxFileName::FileNameToURL(wxFileName(guide)), DAbout::UserGuideAddress());
    EXPECT_TRUE(wxFileName::FileExists(guide)) << "the build puts the guide beside the program";

    DAbout about(nullptr);
    wxHyperlinksCtrl* link = Find<wxHyperlinksCtrl>(&about);
    ASSERT_NE(nullptr, link);
    // With no address passed to the constructor, the link must carry WebsiteAddress() as target,
    // tooltip and visible label alike.
    EXPECT_EQ(DAbout::WebsiteAddress(), link->GetLinkUrl());
    EXPECT_EQ(DAbout::WebsiteAddress(), link->GetToolTipText());
    EXPECT_EQ(DAbout::WebsiteAddress(), link->GetLabelText()) << "short enough to show whole";
    EXPECT_TRUE(link->HasFlag(wxALIGN_CENTRE_HORIZONTAL));
}

// The guide's address is as long as the folder it is installed in, the
// Spanish one longer, and the box does not grow: the link shows both ends of
// the address, cut in the middle.
TEST(AboutBox, TheLinkFitsTheBoxInEitherLanguage)
{
    for (const bool spanish : {false, true}) {
        SCOPED_TRACE(spanish ? "Spanish" : "English");
        // Filled only in the Spanish round and declared before the box, so the catalog outlives
        // the dialog that uses it. The English round runs first.
        std::unique_ptr<SpanishLocale> locale;
        if (spanish)
            locale = std::make_unique<SpanishLocale>();
        // A fixed address rather than the real guide's, so the length to be shortened does not
        // depend on where the tests are built.
        const wxString address = "file:///home/estudiante/asignaturas/arquitectura/kestrel-1.0"
                                 "/build/bin/guide/" + wxString(spanish ? "es/" : "") + "index.html";
        DAbout about(nullptr, address);
        about.Show();
        PumpEvents(200);
        wxHyperlinksCtrl* link = Find<wxHyperlinksCtrl>(&about);
        ASSERT_NE(nullptr, link);
        const wxString shown = link->GetLabelText();
        const wxRect box = link->GetParent()->GetScreenRect();
        EXPECT_TRUE(box.Contains(link->GetScreenRect())) << shown << " is cut off";
        EXPECT_LE(link->GetTextExtent(shown).x, link->GetSize().x) << shown;
        EXPECT_TRUE(shown.StartsWith("file:///home/")) << shown;
        EXPECT_TRUE(shown.EndsWith("index.html")) << shown;
        // Has to hold before the search for the dots, since an address shown whole would contain
        // none.
        ASSERT_NE(address, shown) << "too long for the box";
        const size_t cut = shown.find("...");
        ASSERT_NE(wxString::npos, cut) << shown;
        EXPECT_TRUE(address.StartsWith(shown.Left(cut))) << shown;
        EXPECT_TRUE(address.EndsWith(shown.Mid(cut + 3))) << shown;
        EXPECT_GT(shown.length(), 30u) << shown;
        // Shortening may touch only the label; the target and the tooltip keep the full address.
        EXPECT_EQ(address, link->GetLinkUrl());
        EXPECT_EQ(address, link->GetToolTipText());
    }
}

TEST(AboutBox, LinksToTheUserGuideInTheInterfaceLanguage)
{
    SpanishLocale spanish;
    // UserGuideAddress() takes no argument, so the "es" folder has to follow from the loaded
    // catalog alone.
    const wxString guide = GetDataDir() + "/guide/es/index.html";
    EXPECT_TRUE(wxFileName::FileExists(guide)) << "the build puts the Spanish guide there";
    EXPECT_EQ(wxFileName::FileNameToURL(wxFileName(guide)), DAbout::UserGuideAddress());
}

TEST(AboutBox, IsTranslatedExceptForNamesAndAddress)
{
    std::vector<wxString> english;
    wxSize englishSize;
    {
        DAbout about(nullptr);
        about.Show();
        PumpEvents(200);
        english = Labels(&about);
        englishSize = about.GetSize();
    }
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded) << "the build compiles the Spanish catalog beside the program";
    DAbout about(nullptr);
    EXPECT_EQ(kAboutSize, about.GetSize());
    about.Show();
    PumpEvents(200);
    // Compared with the measured English size, not the constant, because both boxes were shown and
    // went through the same window manager.
    EXPECT_EQ(englishSize, about.GetSize()) << "longer texts do not resize the box";
    ExpectEveryLineVisible(about);
    EXPECT_EQ("Acerca de Kestrel", about.GetTitle());
    EXPECT_EQ("Aceptar", about.FindWindow(wxID_OK)->GetLabel());

    const std::vector<wxString> translated = Labels(&about);
    // Must stop the test on a mismatch, as the loop indexes both lists with the same i.
    ASSERT_EQ(english.size(), translated.size());
    for (size_t i = 0; i < english.size(); ++i) {
        const auto known = Translatable().find(english[i]);
        const auto credit = BuiltInCredits().find(english[i]);
        // A label found in either table must equal its translation, so "Website:" has to become
        // "Página web:". One found in neither must be identical in both languages.
        if (known != Translatable().end())
            EXPECT_EQ(known->second, translated[i]);
        else if (credit != BuiltInCredits().end())
            EXPECT_EQ(credit->second, translated[i]);
        else
            EXPECT_EQ(english[i], translated[i]) << "names stay as they are";
    }
    EXPECT_EQ(DAbout::WebsiteAddress(), Find<wxHyperlinksCtrl>(&about)->GetLinkUrl());
}

TEST(AboutCommand, ShowsTheBoxModallyUntilOkIsClicked)
{
    // A place stored by an earlier window would override the one set here.
    ResetConfig();
    MainFrame* frame = new MainFrame(nullptr, wxGetApp().GetHelp(), wxGetApp().GetLanguage());
    frame->Show();
    // Away from the middle of the screen, where a box lands by chance.
    const wxRect placed(520, 380, 640, 480);
    frame->SetSize(placed);
    // Moving a window is asynchronous, so the test waits until the frame reports the requested
    // place before anything is centred on it.
    EXPECT_TRUE(WaitFor([&] { return frame->GetRect() == placed; }, 5000));
    PumpEvents(200);

    // Stays at its default if the timer never meets the box, and the size check after the command
    // then fails.
    wxSize shownSize;
    wxPoint shownCentre;
    wxUIActionSimulator sim;
    wxTimer clicker;
    // The command does not return while the modal box is open, so the click has to come from a
    // timer that fires inside the dialog's own event loop.
    clicker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            DAbout* about = wxDynamicCast(window, DAbout);
            if (!about || !about->IsModal() || !about->IsShownOnScreen())
                continue;
            // Measured before the click, because the box is gone by the time the command returns.
            shownSize = about->GetSize();
            const wxRect shown = about->GetScreenRect();
            // Position plus half the size: a 383x350 box at (520,380) has its centre at (711,555)
            // in whole pixels.
            shownCentre = shown.GetPosition() + shown.GetSize() / 2;
            wxWindow* ok = about->FindWindow(wxID_OK);
            sim.MouseMove(ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
            sim.MouseClick();
            return;
        }
        // Reached only when no modal box is on screen yet; the timer is one-shot, so it must be
        // started again to look once more. After a click the return above leaves it stopped.
        clicker.StartOnce(100);
    });
    clicker.StartOnce(300);
    // Sent straight to the frame, so the test covers the command's handler without opening a menu.
    wxCommandEvent about(wxEVT_MENU, wxID_ABOUT);
    frame->ProcessWindowEvent(about);
    EXPECT_TRUE(ShownAtAboutSize(shownSize));
    // Over the middle of the main window, wherever that is.
    const wxRect main = frame->GetScreenRect();
    const wxPoint mainCentre = main.GetPosition() + main.GetSize() / 2;
    EXPECT_LE(std::abs(shownCentre.x - mainCentre.x), 20) << shownCentre.x << " " << mainCentre.x;
    EXPECT_LE(std::abs(shownCentre.y - mainCentre.y), 20) << shownCentre.y << " " << mainCentre.y;
    // The handler refers to local variables and would go on looking for a box to click, so it is
    // stopped before more events are pumped.
    clicker.Stop();
    PumpEvents();
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(nullptr, wxDynamicCast(window, DAbout)) << "each command builds a fresh box";
    // Destroy() defers the deletion of a top-level window, and the pumping that follows gives it
    // the chance to happen within this test.
    frame->Destroy();
    PumpEvents();
}

// The user guide the link leads to is also the help book behind F1.
TEST(UserGuide, LoadsAsTheHelpBookWithItsContentsAndIndex)
{
    wxHtmlHelpController* help = wxGetApp().GetHelpController();
    ASSERT_NE(nullptr, help);
    wxHtmlHelpData* data = help->GetHelpData();
    ASSERT_EQ(1u, data->GetBookRecArray().size()) << "kestrel.htb beside the program";
    EXPECT_EQ("Kestrel Help", data->GetBookRecArray()[0].GetTitle());

    std::vector<wxString> pages;
    const wxHtmlHelpDataItems& contents = data->GetContentsArray();
    for (size_t i = 0; i < contents.size(); ++i)
        pages.push_back(contents[i].page);
    // Each listed page must appear in the contents; further pages are allowed, and order does not
    // matter.
    for (const char* page : {"index.html", "editor.html", "language.html", "microops.html",
                             "conditions.html", "operands.html", "micformat.html",
                             "messages.html"})
        EXPECT_NE(pages.end(), std::find(pages.begin(), pages.end(), page)) << page;

    bool indexed = false;
    const wxHtmlHelpDataItems& index = data->GetIndexArray();
    // Name and page must match in the same entry; a right name that points to another page does
    // not count.
    for (size_t i = 0; i < index.size(); ++i)
        indexed = indexed || (index[i].name == "Identificador desconocido"
                              && index[i].page == "messages.html#unknown");
    EXPECT_TRUE(indexed) << "every assembler message is in the index";
}

} // namespace
