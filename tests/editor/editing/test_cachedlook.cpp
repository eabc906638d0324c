// Windows that keep their theme's font and colours: they look as the plain
// control would, ask the toolkit once however often they are painted or
// measured, and read the theme again when it changes, also when the change
// reaches them through their frame.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "editing/cachedlook.h"
#include "guitest.h"

namespace {

// A label that counts how often its look is asked of the toolkit.
class CountingText : public wxStaticText {
public:
    using wxStaticText::wxStaticText;
    wxVisualAttributes GetDefaultAttributes() const override
    {
        ++asked;
        return wxStaticText::GetDefaultAttributes();
    }
    mutable int asked = 0;
};

class CachedLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "look", wxPoint(50, 50), wxSize(400, 200));
        cached = new CachedLook<CountingText>(frame, wxID_ANY, "cached", wxPoint(0, 0));
        plain = new wxStaticText(frame, wxID_ANY, "plain", wxPoint(0, 50));
        frame->Show();
        ASSERT_TRUE(WaitFor([&] { return cached->IsShownOnScreen(); }));
        PumpEvents(100);
    }
    void TearDown() override
    {
        g_object_set(gtk_settings_get_default(), "gtk-font-name", originalFont.c_str(), nullptr);
        frame->Destroy();
        PumpEvents();
    }
    void ExpectLooksPlain()
    {
        EXPECT_EQ(plain->GetFont(), cached->GetFont());
        EXPECT_EQ(plain->GetForegroundColour(), cached->GetForegroundColour());
        EXPECT_EQ(plain->GetBackgroundColour(), cached->GetBackgroundColour());
    }
    static std::string CurrentFontName()
    {
        gchar* name = nullptr;
        g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
        std::string text = name ? name : "";
        g_free(name);
        return text;
    }

    wxFrame* frame = nullptr;
    CachedLook<CountingText>* cached = nullptr;
    wxStaticText* plain = nullptr;
    std::string originalFont = CurrentFontName();
};

TEST_F(CachedLookTest, LooksAsThePlainControlAndAsksTheToolkitOnce)
{
    ExpectLooksPlain();
    const int asked = cached->asked;
    EXPECT_LE(asked, 1);
    for (int i = 0; i < 5; ++i) {
        wxClientDC dc(cached);
        EXPECT_GT(cached->GetCharHeight(), 0);
    }
    cached->Refresh();
    cached->Update();
    EXPECT_EQ(1, cached->asked) << "device contexts, measures and paints ask again";
}

TEST_F(CachedLookTest, ThemeChangeThroughTheFrameIsReadAgain)
{
    const wxFont before = cached->GetFont();
    g_object_set(gtk_settings_get_default(), "gtk-font-name", "Sans 19", nullptr);
    ASSERT_TRUE(WaitFor([&] { return plain->GetFont().GetPointSize() == 19; }))
        << "the toolkit's font follows its settings";
    EXPECT_EQ(before, cached->GetFont()) << "kept until the theme is said to change";

    wxSysColourChangedEvent changed;
    frame->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(19, cached->GetFont().GetPointSize());
    ExpectLooksPlain();
}

} // namespace
