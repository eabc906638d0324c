// Completion in the main window's editor, driven by real keys: offered at
// the second letter of a name or by Ctrl+Space, filtered as the name
// grows, inserted by Enter or Tab, closed by Escape; never in comments or
// numbers; the document's own names offered even while it has errors.
#include "documenttest.h"

#include <wx/arrstr.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>

#include <memory>

#include "assist/completion.h"
#include "assist/documentsymbols.h"
#include "assist/popuptest.h"
#include "spanishlocale.h"

namespace {

wxArrayString Words(std::initializer_list<const char*> words)
{
    wxArrayString array;
    for (const char* word : words)
        array.push_back(word);
    return array;
}

// The editor's popups on the screen: its list and the description.
std::vector<wxRect> PopupRects(wxWindow* editor)
{
    std::vector<wxRect> rects;
    for (wxWindow* child : editor->GetChildren())
        if (child->IsShown() && wxDynamicCast(child, wxPopupWindow))
            rects.push_back(child->GetScreenRect());
    return rects;
}

// The list and the description at the same height, one left of the other.
::testing::AssertionResult SideBySide(wxWindow* editor)
{
    const std::vector<wxWindow*> popups = ShownPopups(editor);
    if (popups.size() != 2)
        return ::testing::AssertionFailure() << popups.size() << " popups";
    const wxRect a = popups[0]->GetScreenRect(), b = popups[1]->GetScreenRect();
    if (a.GetBottom() < b.GetTop() || b.GetBottom() < a.GetTop())
        return ::testing::AssertionFailure() << "one is above the other, at y " << a.y << " and " << b.y;
    return ::testing::AssertionSuccess();
}

} // namespace

class CompletionTest : public DocumentTest {
protected:
    Completion& completion() { return frame->GetCompletion(); }

    bool ListOpen() { return WaitFor([&] { return editor->AutoCompActive(); }, 1000); }
    bool ListClosed() { return WaitFor([&] { return !editor->AutoCompActive(); }, 1000); }

    // The text, with the caret at its end.
    void Start(const char* text)
    {
        editor->SetText(text);
        editor->DocumentEnd();
        PumpEvents(50);
    }
};

TEST_F(CompletionTest, OpensAtTheSecondLetterAndFiltersAsTheNameGrows)
{
    Type("l");
    EXPECT_FALSE(editor->AutoCompActive()) << "one letter is not enough";
    Type("d");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"ldcount", "ldir", "ldmar", "ldmflag", "lduflag"}), completion().Offered());
    EXPECT_TRUE(completion().DescriptionShown().StartsWith("micro-operation\nldcount(count)\n"))
        << completion().DescriptionShown();
    const std::vector<wxRect> popups = PopupRects(editor);
    ASSERT_EQ(2u, popups.size()) << "the list and the description";
    EXPECT_FALSE(popups[0].Intersects(popups[1])) << "side by side";
    Type("M");
    EXPECT_EQ(Words({"ldmar", "ldmflag"}), completion().Offered()) << "case does not matter";
    Press(WXK_DOWN);
    EXPECT_TRUE(completion().DescriptionShown().Contains("FlagInstr 5"))
        << "the description follows the selection: " << completion().DescriptionShown();
    Press(WXK_RETURN);
    EXPECT_TRUE(ListClosed());
    EXPECT_EQ("ldmflag", editor->GetText()) << "Enter inserts, in the word's own case";
    EXPECT_EQ("", completion().DescriptionShown()) << "the description goes with the list";
}

TEST_F(CompletionTest, TabInsertsAndEscapeCloses)
{
    Type("ha");
    ASSERT_TRUE(ListOpen());
    Press(WXK_TAB);
    EXPECT_TRUE(ListClosed());
    EXPECT_EQ("halt", editor->GetText());

    Type("; ju");
    ASSERT_TRUE(ListOpen());
    Press(WXK_ESCAPE);
    EXPECT_TRUE(ListClosed());
    EXPECT_EQ("", completion().DescriptionShown());
    Type("m");
    EXPECT_FALSE(editor->AutoCompActive()) << "closed for the rest of the word";
    EXPECT_EQ("halt; jum", editor->GetText());
}

TEST_F(CompletionTest, CtrlSpaceOffersEverythingAtTheCaret)
{
    Start("start: nop;\n");
    Press(WXK_SPACE, wxMOD_CONTROL);
    ASSERT_TRUE(ListOpen());
    const wxArrayString offered = completion().Offered();
    EXPECT_EQ(LanguageTable::Entries().size() + 1, offered.size()) << "every keyword and the label";
    EXPECT_NE(wxNOT_FOUND, offered.Index("start"));
    EXPECT_EQ("start: nop;\n", editor->GetText()) << "no blank typed";
    Press(WXK_ESCAPE);
    ASSERT_TRUE(ListClosed());

    // A word typed in full is offered when asked for, with its meaning.
    Type("uz");
    EXPECT_FALSE(editor->AutoCompActive()) << "nothing left to complete";
    Press(WXK_SPACE, wxMOD_CONTROL);
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"uz"}), completion().Offered());
    EXPECT_EQ("condition\nuz\nMicro status register: zero (CondCode 0)", completion().DescriptionShown());
}

TEST_F(CompletionTest, NothingInCommentsNumbersOrRegisters)
{
    struct {
        const char* text;
        const char* typed;
    } cases[] = {
        {"{ ", "ju"},
        {"nop { open\nstill ", "ju"},
        {"r1 = 12", "ab"},
        {"r1 = $", "ab"},
    };
    for (const auto& c : cases) {
        Start(c.text);
        Type(c.typed);
        EXPECT_FALSE(editor->AutoCompActive()) << c.text << c.typed;
        Press(WXK_SPACE, wxMOD_CONTROL);
        EXPECT_FALSE(editor->AutoCompActive()) << "Ctrl+Space: " << c.text << c.typed;
    }
    Start("{ comment } ");
    Type("ju");
    EXPECT_TRUE(ListOpen()) << "after the comment's end";

    // "r" and a digit begin a register; asked for, a label that begins
    // alike is offered all the same.
    Start("r1a: nop; ");
    Type("r1");
    EXPECT_FALSE(editor->AutoCompActive());
    Press(WXK_SPACE, wxMOD_CONTROL);
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"r1a"}), completion().Offered());
}

TEST_F(CompletionTest, OffersTheDocumentsNamesEvenWithErrors)
{
    // A syntax error (jump without target), a label defined twice, and
    // the caret at the very end of the text.
    Start("program\nstart: nop;\nequ acc r10;\nSTART: jump();\nloop1: halt;\n");
    Type("st");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"start"}), completion().Offered()) << "the first of a name defined twice";
    EXPECT_EQ("label, line 2", completion().DescriptionShown());
    Press(WXK_ESCAPE);
    Type(" = ac");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"acc"}), completion().Offered());
    EXPECT_EQ("name of the register r10", completion().DescriptionShown());
    Press(WXK_ESCAPE);
    Type(", lo");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"loop", "loop1"}), completion().Offered());
    Press(WXK_DOWN);
    Press(WXK_RETURN);
    EXPECT_TRUE(editor->GetText().EndsWith("st = ac, loop1"));
}

TEST_F(CompletionTest, EnterAfterAWordTypedOutInFullEndsTheLine)
{
    const struct {
        const char* typed;
        const char* longer;  // offered beside it
    } cases[] = {
        {"not", "notrs"},
        {"or", "org"},
        {"usg", "usge"},
        {"step", "step2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Start("step: nop;\nstep2: nop;\n");
        Type(c.typed);
        ASSERT_TRUE(ListOpen());
        EXPECT_NE(wxNOT_FOUND, completion().Offered().Index(c.longer));
        Press(WXK_RETURN);
        EXPECT_TRUE(ListClosed());
        EXPECT_EQ(wxString("step: nop;\nstep2: nop;\n") + c.typed + "\n", editor->GetText());
        EXPECT_EQ(4, editor->GetCurrentLine() + 1) << "the caret on the new line";
    }
    // Chosen with Down, the longer word is put in place as before.
    Start("");
    Type("not");
    ASSERT_TRUE(ListOpen());
    Press(WXK_DOWN);
    Press(WXK_RETURN);
    EXPECT_TRUE(ListClosed());
    EXPECT_EQ("notrs", editor->GetText());
}

TEST_F(CompletionTest, LabelsFirstInATargetAndOnlyConditionsWhereOneGoes)
{
    for (const char* call : {"jump(", "call(", "loop("}) {
        SCOPED_TRACE(call);
        Start("lonely: nop;\nloopback: nop;\n");
        Type(call);
        Type("lo");
        ASSERT_TRUE(ListOpen());
        EXPECT_EQ(Words({"lonely", "loopback", "loop"}), completion().Offered());
        Press(WXK_RETURN);
        EXPECT_TRUE(editor->GetText().EndsWith(wxString(call) + "lonely")) << editor->GetText();
    }
    Start("lonely: nop;\n");
    Type("r1 = lo");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"lonely", "loop"}), completion().Offered()) << "elsewhere in the order of words";
    Press(WXK_ESCAPE);

    Start("lonely: nop;\njump(lonely, ");
    Press(WXK_SPACE, wxMOD_CONTROL);
    ASSERT_TRUE(ListOpen());
    wxArrayString conditions;
    for (const LanguageTable::Entry& entry : LanguageTable::Entries())
        if (entry.kind == LanguageTable::Kind::Condition)
            conditions.push_back(entry.word);
    conditions.Sort();
    EXPECT_EQ(32u, conditions.size());
    EXPECT_EQ(conditions, completion().Offered());
    Press(WXK_ESCAPE);
    Type("nu");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"nuc", "nun", "nuv", "nuz"}), completion().Offered()) << "no nop, not or neg";
    Press(WXK_ESCAPE);
    Start("ret(n");
    Type("u");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"nuc", "nun", "nuv", "nuz"}), completion().Offered()) << "ret's condition";
}

TEST_F(CompletionTest, OffersANameFinishedOnAnEarlierLineAtOnce)
{
    // Short texts are read when the list opens; long ones on their own,
    // the list showing the name once the reading ends.
    for (const std::size_t statements : {10, 8000}) {
        SCOPED_TRACE(statements);
        std::string text;
        for (std::size_t i = 0; i < statements; ++i)
            text += "r1 = r2 + r3;\n";
        ASSERT_EQ(statements > 10, text.size() > DocumentSymbols::kReadHereBytes);
        Start(text.c_str());
        Type("ne");
        ASSERT_TRUE(ListOpen());
        EXPECT_EQ(Words({"neg"}), completion().Offered());
        Press(WXK_ESCAPE);
        Type("w;");
        Press(WXK_RETURN);
        Type("next9: nop;");
        Press(WXK_RETURN);
        Type("ne");
        EXPECT_TRUE(WaitFor([&] { return completion().Offered() == Words({"neg", "next9"}); }, 1000))
            << completion().Offered().size();
        Press(WXK_ESCAPE);
    }
}

TEST_F(CompletionTest, HoldsTheFirstFiveHundredWordsUntilTheNameNarrowsIt)
{
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += "aa" + std::to_string(i) + ": nop;\n";
    Start(text.c_str());
    Type("aa");
    ASSERT_TRUE(ListOpen());
    const wxArrayString offered = completion().Offered();
    ASSERT_EQ(500u, offered.size());
    EXPECT_EQ("aa0", offered.front());
    EXPECT_EQ("aa548", offered.back()) << "the first in the list's order";
    Type("59");
    EXPECT_EQ(Words({"aa59", "aa590", "aa591", "aa592", "aa593", "aa594", "aa595", "aa596", "aa597",
                     "aa598", "aa599"}),
              completion().Offered());
}

TEST_F(CompletionTest, OffersTheNamesOfAFileJustOpened)
{
    Type("next1: nop;\n");
    PumpEvents(600);
    editor->SetSavePoint();
    OpenFile(Write("other.src", "new1: nop;\n"));
    editor->DocumentEnd();
    Type("ne");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"neg", "new1"}), completion().Offered());
}

TEST_F(CompletionTest, DescribesInSpanish)
{
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    Type("jum");
    ASSERT_TRUE(ListOpen());
    EXPECT_TRUE(completion().DescriptionShown().StartsWith(wxString::FromUTF8(
        "microoperación\njump(destino)\njump(destino, condición)\nSalta al destino")))
        << completion().DescriptionShown();
}

// Near the bottom of the view and near the right edge of the screen the
// description goes where it has room: beside the list, never over it (its
// selected row stays in sight) nor over the line being typed.
TEST_F(CompletionTest, TheDescriptionStaysBesideTheListOnTheScreen)
{
    for (const bool spanish : {false, true})
        for (const PopupSetting& setting : PopupSettings())
            for (const int column : {0, 95}) {
                SCOPED_TRACE(wxString::Format("%s, %s, column %d", spanish ? "Spanish" : "English",
                                              setting.name, column).ToStdString());
                std::unique_ptr<SpanishLocale> locale;
                if (spanish)
                    locale = std::make_unique<SpanishLocale>();
                ASSERT_TRUE(PutInCorner(frame, setting.size));
                CaretAtBottom(editor, column);
                Type("us");
                ASSERT_TRUE(ListOpen());
                EXPECT_TRUE(PopupsPlaced(editor, 2)) << "the list and the description";
                EXPECT_TRUE(SideBySide(editor));
                Press(WXK_DOWN);
                ASSERT_TRUE(completion().DescriptionShown().Contains("\nusge\n"))
                    << completion().DescriptionShown();
                EXPECT_TRUE(PopupsPlaced(editor, 2)) << "after the selection moved";
                Press(WXK_ESCAPE);
                ASSERT_TRUE(ListClosed());
            }
}

TEST_F(CompletionTest, AClickOnTheTextUnderTheDescriptionReachesTheText)
{
    Start("\nnop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop;\n"
          "nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop;\n");
    editor->DocumentStart();
    Type("ld");
    ASSERT_TRUE(ListOpen());
    ASSERT_TRUE(PopupsPlaced(editor, 2));
    wxWindow* description = nullptr;
    for (wxWindow* popup : ShownPopups(editor))
        if (popup->GetChildren().size() == 1 && wxDynamicCast(popup->GetChildren().front(), wxStaticText))
            description = popup;
    ASSERT_NE(nullptr, description);
    // The first character of a line wholly under the description.
    const wxRect rect = description->GetScreenRect();
    int target = -1;
    wxPoint point;
    for (int line = 1; line < 3 && target < 0; ++line)
        for (int pos = editor->PositionFromLine(line); pos < editor->GetLineEndPosition(line); ++pos) {
            point = editor->ClientToScreen(editor->PointFromPosition(pos))
                    + wxPoint(1, editor->TextHeight(line) / 2);
            if (rect.Contains(point)) {
                target = pos;
                break;
            }
        }
    ASSERT_GE(target, 0) << "the description lies over the text";
    sim.MouseMove(point);
    PumpEvents(100);
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return editor->GetCurrentPos() == target; }))
        << "the caret is at " << editor->GetCurrentPos() << ", not at the click";
    EXPECT_TRUE(ListClosed()) << "a click in the text closes the list";
}

TEST_F(CompletionTest, NoHoverTipGoesOverTheOpenList)
{
    Start("program\njump(start);\nstart: nop;\n");
    const int keyword = static_cast<int>(editor->GetText().find("jump")) + 1;
    Type("ld");
    ASSERT_TRUE(ListOpen());
    const wxPoint point = editor->PointFromPosition(keyword) + wxPoint(3, editor->TextHeight(1) / 2);
    sim.MouseMove(editor->ClientToScreen(point));
    PumpEvents(1500);
    EXPECT_TRUE(editor->AutoCompActive());
    EXPECT_FALSE(editor->CallTipActive()) << "resting on a keyword while the list is open";
}
