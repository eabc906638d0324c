// Completion in the main window's editor, driven by real keys: offered at
// the second letter of a name or by Ctrl+Space, filtered as the name
// grows, inserted by Enter or Tab, closed by Escape; never in comments or
// numbers; the document's own names offered even while it has errors.
#include "documenttest.h"

#include <wx/arrstr.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>
#include <string>

#include "assist/completion.h"
#include "assist/documentsymbols.h"
#include "assist/popuptest.h"
#include "spanishlocale.h"

namespace {

// The description beside the list: the popup that holds one text.
wxWindow* DescriptionPopup(wxWindow* editor)
{
    // The one-child test comes first, so front() is not called on an empty list. The editor's
    // other popup, the word list, is told apart by what it holds and not by its place in the
    // result.
    for (wxWindow* popup : ShownPopups(editor))
        if (popup->GetChildren().size() == 1 && wxDynamicCast(popup->GetChildren().front(), wxStaticText))
            return popup;
    return nullptr;
}

// Builds the expected list in the type that Offered() returns, so that one EXPECT_EQ checks the
// words, their number and their order together.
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
    // Looks at direct children of the editor that are on the screen now. The list window is kept
    // after it closes, so without the IsShown() test a closed list would be counted too.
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
    // Exactly two popups are wanted: with fewer there is nothing to compare, and with more it
    // would be unclear which two are meant.
    if (popups.size() != 2)
        return ::testing::AssertionFailure() << popups.size() << " popups";
    const wxRect a = popups[0]->GetScreenRect(), b = popups[1]->GetScreenRect();
    // wxRect's bottom is the last row inside the rectangle, so sharing one row of pixels is enough
    // to pass. A popup at y 100 with height 50 ends at 149; a second one starting at 150 gives 149
    // < 150 and fails, while one starting at 149 passes. The tops need not be equal, and the
    // horizontal places are not compared here.
    if (a.GetBottom() < b.GetTop() || b.GetBottom() < a.GetTop())
        return ::testing::AssertionFailure() << "one is above the other, at y " << a.y << " and " << b.y;
    return ::testing::AssertionSuccess();
}

} // namespace

// The tests follow one pattern: put text in the editor with Start() or by typing, send keys, wait
// with ListOpen() or ListClosed(), then read what completion() reports. Waiting comes before
// reading because the list and its description may appear some events after the key.
class CompletionTest : public DocumentTest {
protected:
    Completion& completion() { return frame->GetCompletion(); }

    // Open, with the description of its selected word beside it.
    bool ListOpen()
    {
        // Both conditions are needed. A test that reads DescriptionShown() right after this call
        // would otherwise depend on whether the description had already followed the list onto the
        // screen.
        return WaitFor([&] { return completion().IsOpen() && !completion().DescriptionShown().empty(); }, 1000);
    }
    bool ListClosed() { return WaitFor([&] { return !completion().IsOpen(); }, 1000); }

    // The text, with the caret at its end.
    void Start(const char* text)
    {
        // Setting the text does not leave the caret behind it, so the caret is moved to the end
        // for the keys that follow to continue the text. The events are then pumped so that the
        // editor has dealt with the change before the first key.
        editor->SetText(text);
        editor->DocumentEnd();
        PumpEvents(50);
    }
};

TEST_F(CompletionTest, OpensAtTheSecondLetterAndFiltersAsTheNameGrows)
{
    // The check after the first letter is made at once, with no wait; the second letter is what
    // has to open the list.
    Type("l");
    EXPECT_FALSE(completion().IsOpen()) << "one letter is not enough";
    Type("d");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"ldcount", "ldir", "ldmar", "ldmflag", "lduflag"}), completion().Offered());
    EXPECT_TRUE(completion().DescriptionShown().StartsWith("micro-operation\nldcount(count)\n"))
        << completion().DescriptionShown();
    const std::vector<wxRect> popups = PopupRects(editor);
    ASSERT_EQ(2u, popups.size()) << "the list and the description";
    EXPECT_FALSE(popups[0].Intersects(popups[1])) << "side by side";
    // The name is now "ldM", which is matched without regard to case and leaves two of the five
    // words. Down then selects the second of them, and Enter replaces the whole typed part, so the
    // capital M does not survive in "ldmflag".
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
    // "ha" leaves a single keyword, already selected, so Tab needs no Down before it. The exact
    // comparison of the text also shows that no tab character was typed.
    Type("ha");
    ASSERT_TRUE(ListOpen());
    Press(WXK_TAB);
    EXPECT_TRUE(ListClosed());
    EXPECT_EQ("halt", editor->GetText());

    // The semicolon and the blank end "halt", so "ju" is a new name and its second letter opens
    // the list again.
    Type("; ju");
    ASSERT_TRUE(ListOpen());
    Press(WXK_ESCAPE);
    EXPECT_TRUE(ListClosed());
    EXPECT_EQ("", completion().DescriptionShown());
    // Escape holds for the word being typed: "m" makes "jum", which still begins "jump", yet the
    // list stays away. A later word may open it again, as other tests here rely on after an
    // Escape.
    Type("m");
    EXPECT_FALSE(completion().IsOpen()) << "closed for the rest of the word";
    EXPECT_EQ("halt; jum", editor->GetText());
}

TEST_F(CompletionTest, CtrlSpaceOffersEverythingAtTheCaret)
{
    // The caret is on the empty second line, where a statement would begin and no letter has been
    // typed, so nothing filters the words except their fitness for the place.
    Start("start: nop;\n");
    Press(WXK_SPACE, wxMOD_CONTROL);
    ASSERT_TRUE(ListOpen());
    const wxArrayString offered = completion().Offered();
    std::size_t keywords = 0;
    // The number is counted from the language table and not written out, so a keyword added to the
    // table does not break this test. The one added below is the label "start".
    for (const LanguageTable::Entry& entry : LanguageTable::Entries())
        keywords += entry.kind != LanguageTable::Kind::Condition;
    EXPECT_EQ(keywords + 1, offered.size()) << "every keyword but the conditions, and the label";
    EXPECT_NE(wxNOT_FOUND, offered.Index("start"));
    EXPECT_EQ(wxNOT_FOUND, offered.Index("uz")) << "no condition begins a statement";
    EXPECT_EQ("start: nop;\n", editor->GetText()) << "no blank typed";
    Press(WXK_ESCAPE);
    ASSERT_TRUE(ListClosed());

    // A word typed in full is offered when asked for, with its meaning.
    Type("ret(uz");
    EXPECT_FALSE(completion().IsOpen()) << "nothing left to complete";
    Press(WXK_SPACE, wxMOD_CONTROL);
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"uz"}), completion().Offered());
    EXPECT_EQ("condition\nuz\nMicro status register: zero (CondCode 0)", completion().DescriptionShown());
}

TEST_F(CompletionTest, NothingInCommentsNumbersOrRegisters)
{
    // The text is set in one go and the letters are typed, because it is typing that offers the
    // list unasked. The second case has its comment opened on an earlier line, so the state must
    // carry over the line break. In the last two, "ab" continues a number: "12ab" after a decimal
    // start and "$ab" after the hexadecimal sign.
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
        EXPECT_FALSE(completion().IsOpen()) << c.text << c.typed;
        // Tried after the letters too, since Ctrl+Space opens the list in places where typing
        // alone does not; inside a comment or a number neither may.
        Press(WXK_SPACE, wxMOD_CONTROL);
        EXPECT_FALSE(completion().IsOpen()) << "Ctrl+Space: " << c.text << c.typed;
    }
    // The counterpart to the first case: the same two letters on the same line are offered words
    // once the brace is closed, so it is the open comment that silenced them above.
    Start("{ comment } ");
    Type("ju");
    EXPECT_TRUE(ListOpen()) << "after the comment's end";

    // "r" and a digit begin a register; asked for, a label that begins
    // alike is offered all the same.
    Start("r1a: nop; ");
    Type("r1");
    EXPECT_FALSE(completion().IsOpen());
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
    // The blank ends "st", so the Escape before it no longer holds and "ac" is judged as a new
    // name after the equals sign. The statement is carried on in the same way below.
    Type(" = ac");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"acc"}), completion().Offered());
    EXPECT_EQ("name of the register r10", completion().DescriptionShown());
    Press(WXK_ESCAPE);
    Type(", lo");
    ASSERT_TRUE(ListOpen());
    // "loop" is a keyword and "loop1" the label of the last line. The keyword is selected first,
    // so one Down is needed before Enter puts in the label.
    EXPECT_EQ(Words({"loop", "loop1"}), completion().Offered());
    Press(WXK_DOWN);
    Press(WXK_RETURN);
    EXPECT_TRUE(editor->GetText().EndsWith("st = ac, loop1"));
}

// When the selected word equals what is already typed, inserting it would change nothing, so Enter
// must close the list and go on to break the line. A longer word that begins alike keeps the list
// open at that moment, which is what makes the case worth testing.
TEST_F(CompletionTest, EnterAfterAWordTypedOutInFullEndsTheLine)
{
    const struct {
        const char* before;
        const char* typed;
        const char* longer;  // offered beside it
    } cases[] = {
        {"", "not", "notrs"},
        {"", "or", "org"},
        {"jump(step, ", "usg", "usge"},
        {"", "step", "step2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The temporary string lives until the end of this full statement, so the pointer from
        // c_str() stays valid throughout Start().
        Start((std::string("step: nop;\nstep2: nop;\n") + c.before).c_str());
        Type(c.typed);
        ASSERT_TRUE(ListOpen());
        EXPECT_NE(wxNOT_FOUND, completion().Offered().Index(c.longer));
        Press(WXK_RETURN);
        EXPECT_TRUE(ListClosed());
        // The two label lines and the typed word are followed by exactly one line break: Enter
        // neither inserted the longer word nor was swallowed by the list.
        EXPECT_EQ(wxString("step: nop;\nstep2: nop;\n") + c.before + c.typed + "\n", editor->GetText());
        // GetCurrentLine() counts from 0. Two label lines and the line just typed put the caret on
        // index 3, the fourth line.
        EXPECT_EQ(4, editor->GetCurrentLine() + 1) << "the caret on the new line";
    }
    // Chosen with Down, the longer word is put in place as before.
    Start("");
    // The same start as the first case, with "not" typed in full. After Down the selected word
    // differs from the typed one, so Enter inserts it and adds no line break.
    Type("not");
    ASSERT_TRUE(ListOpen());
    Press(WXK_DOWN);
    Press(WXK_RETURN);
    EXPECT_TRUE(ListClosed());
    EXPECT_EQ("notrs", editor->GetText());
}

TEST_F(CompletionTest, OffersWhatFitsThePlace)
{
    // Where a jump target goes, the document's labels come ahead of the keywords. In plain
    // alphabetical order "loop" would stand before "loopback"; here it comes last, and Enter takes
    // the label "lonely" without any Down.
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
    Type("r1 = r2, lo");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"lonely", "loop"}), completion().Offered()) << "elsewhere in the order of words";
    Press(WXK_ESCAPE);

    // A source: registers, operands, functions and names; no condition,
    // micro-operation or directive.
    const struct {
        const char* text;
        const char* typed;
        wxArrayString offered;
    } sources[] = {
        {"equ mcand r3;\nprod = ", "mc", Words({"mcand"})},
        {"equ mcand r3;\nr1 = mcand + ", "m", Words({"mcand", "mem", "mflag"})},
        {"r1 = ", "ne", Words({"neg"})},
        {"r1 = r2 - ", "ir", Words({"ira0", "ira1", "ira2", "ira3", "irb0", "irb1", "irb2", "irb3"})},
    };
    for (const auto& c : sources) {
        SCOPED_TRACE(c.text);
        Start(c.text);
        Type(c.typed);
        // The second case types one letter, which does not open the list by itself, so it is asked
        // for in each case. In the others the typing may have opened it already, and asking again
        // must leave the same words.
        Press(WXK_SPACE, wxMOD_CONTROL);
        ASSERT_TRUE(ListOpen());
        EXPECT_EQ(c.offered, completion().Offered());
        Press(WXK_ESCAPE);
    }

    Start("lonely: nop;\njump(lonely, ");
    Press(WXK_SPACE, wxMOD_CONTROL);
    ASSERT_TRUE(ListOpen());
    wxArrayString conditions;
    // The conditions are taken from the table and sorted, because the table's own order need not
    // be the order of the list. The fixed count of 32 keeps an empty or shortened table from
    // making the comparison pass.
    for (const LanguageTable::Entry& entry : LanguageTable::Entries())
        if (entry.kind == LanguageTable::Kind::Condition)
            conditions.push_back(entry.word);
    conditions.Sort();
    EXPECT_EQ(32u, conditions.size());
    EXPECT_EQ(conditions, completion().Offered());
    Press(WXK_ESCAPE);
    // The name's two letters are typed after an Escape given with nothing typed yet, so that
    // closing does not carry over to the word begun afterwards.
    Type("nu");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"nuc", "nun", "nuv", "nuz"}), completion().Offered()) << "no nop, not or neg";
    Press(WXK_ESCAPE);
    // The "n" is already in the text and one key follows. What counts is the length of the name
    // before the caret, not how many of its letters were typed.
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
        // Completes "new;" on the line. The semicolon ends the name, so Enter breaks the line
        // instead of inserting a word; the same goes for the line after. "new" is not defined as a
        // label and so is not expected later, whereas "next9" is.
        Type("w;");
        Press(WXK_RETURN);
        Type("next9: nop;");
        Press(WXK_RETURN);
        Type("ne");
        // Waits for the words themselves and not just for an open list: with the long text the
        // list may open with "neg" alone and gain "next9" when the reading ends.
        EXPECT_TRUE(WaitFor([&] { return completion().Offered() == Words({"neg", "next9"}); }, 1000))
            << completion().Offered().size();
        Press(WXK_ESCAPE);
    }
}

TEST_F(CompletionTest, HoldsTheFirstFiveHundredWordsUntilTheNameNarrowsIt)
{
    std::string text;
    // Makes the labels aa0 to aa599, more than the 500 words the list will hold.
    for (int i = 0; i < 600; ++i)
        text += "aa" + std::to_string(i) + ": nop;\n";
    Start(text.c_str());
    Type("aa");
    ASSERT_TRUE(ListOpen());
    const wxArrayString offered = completion().Offered();
    ASSERT_EQ(500u, offered.size());
    EXPECT_EQ("aa0", offered.front());
    // The order is by characters, not by number. One word begins aa0, and 111 words begin with
    // each of aa1 to aa4, which makes 445. Then come aa5, the 44 words of aa50 to aa53 with their
    // three-digit forms, aa54, and aa540 to aa548: 445 + 1 + 44 + 1 + 9 = 500.
    EXPECT_EQ("aa548", offered.back()) << "the first in the list's order";
    // These eleven words all come after aa548 and so were not among the 500 shown. Narrowing has
    // to go back to the full set of names; filtering the shortened list would leave nothing.
    Type("59");
    EXPECT_EQ(Words({"aa59", "aa590", "aa591", "aa592", "aa593", "aa594", "aa595", "aa596", "aa597",
                     "aa598", "aa599"}),
              completion().Offered());
}

TEST_F(CompletionTest, OffersTheNamesOfAFileJustOpened)
{
    // Gives the first document a label that also begins with "ne", and time for it to be read. If
    // the names of the old text outlived it, "next1" would stand in the list beside "neg" and
    // "new1".
    Type("next1: nop;\n");
    PumpEvents(600);
    // Marks the typed text as unchanged, so that opening another file does not meet a modified
    // document.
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
    // The accented letters are UTF-8 bytes in the literal; without FromUTF8 wxWidgets would
    // convert them by the current locale's encoding and the comparison could fail.
    EXPECT_TRUE(completion().DescriptionShown().StartsWith(wxString::FromUTF8(
        "microoperación\njump(destino)\njump(destino, condición)\nSalta al destino")))
        << completion().DescriptionShown();
}

// Near the bottom of the view and near the right edge of the screen the
// description goes where it has room: beside the list, never over it (its
// selected row stays in sight) nor over the line being typed.
TEST_F(CompletionTest, TheDescriptionStaysBesideTheListOnTheScreen)
{
    // The combinations run with English first. The Spanish texts have other lengths, and so the
    // description has another size to find room for.
    for (const bool spanish : {false, true})
        for (const PopupSetting& setting : PopupSettings())
            for (const int column : {0, 95}) {
                SCOPED_TRACE(wxString::Format("%s, %s, column %d", spanish ? "Spanish" : "English",
                                              setting.name, column).ToStdString());
                // The locale is made inside the round and destroyed at its end, so that no round
                // inherits the language from the one before.
                std::unique_ptr<SpanishLocale> locale;
                if (spanish)
                    locale = std::make_unique<SpanishLocale>();
                ASSERT_TRUE(PutInCorner(frame, setting.size));
                CaretAtBottom(editor, column);
                Type("ld");
                ASSERT_TRUE(ListOpen());
                EXPECT_TRUE(PopupsPlaced(editor, 2)) << "the list and the description";
                EXPECT_TRUE(SideBySide(editor));
                // The description is rewritten for the new selection and can change its size, so
                // its place is checked a second time. Looking for "ldir" on a line of its own
                // makes sure that the second word's text is up before measuring.
                Press(WXK_DOWN);
                ASSERT_TRUE(completion().DescriptionShown().Contains("\nldir\n"))
                    << completion().DescriptionShown();
                EXPECT_TRUE(PopupsPlaced(editor, 2)) << "after the selection moved";
                Press(WXK_ESCAPE);
                ASSERT_TRUE(ListClosed());
            }
}

TEST_F(CompletionTest, AClickOnTheTextUnderTheDescriptionReachesTheText)
{
    // The first line is empty for typing "ld"; the two long lines below it are there to lie under
    // the description, wherever along them it is placed.
    Start("\nnop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop;\n"
          "nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop; nop;\n");
    editor->DocumentStart();
    Type("ld");
    ASSERT_TRUE(ListOpen());
    ASSERT_TRUE(PopupsPlaced(editor, 2));
    wxWindow* description = DescriptionPopup(editor);
    ASSERT_NE(nullptr, description);
    // The first character of a line wholly under the description.
    const wxRect rect = description->GetScreenRect();
    // Stays -1 when no character is found under the description, which the assertion after the
    // loops reports. Both loops stop at the first hit: the inner one by its break, the outer one
    // by its condition.
    int target = -1;
    wxPoint point;
    for (int line = 1; line < 3 && target < 0; ++line)
        for (int pos = editor->PositionFromLine(line); pos < editor->GetLineEndPosition(line); ++pos) {
            // One pixel in from the character's left edge and halfway down its line, so that a
            // click there puts the caret before this character and not before a neighbour. The
            // point is turned into screen coordinates because the popup's rectangle is in them.
            point = editor->ClientToScreen(editor->PointFromPosition(pos))
                    + wxPoint(1, editor->TextHeight(line) / 2);
            if (rect.Contains(point)) {
                target = pos;
                break;
            }
        }
    ASSERT_GE(target, 0) << "the description lies over the text";
    // The pointer arrives and its events are handled before the button goes down. The caret
    // reaching the target shows that the click went to the text and was not kept by the
    // description above it.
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
    // One past the start, inside the word. "ld" is typed at the end of the text, after this
    // position, so the number stays right.
    const int keyword = static_cast<int>(editor->GetText().find("jump")) + 1;
    Type("ld");
    ASSERT_TRUE(ListOpen());
    const wxPoint point = editor->PointFromPosition(keyword) + wxPoint(3, editor->TextHeight(1) / 2);
    sim.MouseMove(editor->ClientToScreen(point));
    // That a tip does not appear cannot be waited for as a condition, so the whole time is spent
    // before looking.
    PumpEvents(1500);
    EXPECT_TRUE(completion().IsOpen());
    EXPECT_FALSE(editor->CallTipActive()) << "resting on a keyword while the list is open";
}

TEST_F(CompletionTest, TheListsKeysMoveItsSelection)
{
    Start("");
    Press(WXK_SPACE, wxMOD_CONTROL);
    ASSERT_TRUE(ListOpen());
    const wxArrayString offered = completion().Offered();
    // The steps page by ten rows, down to row 11 and up to last - 10, so the list must be long
    // enough for those rows to be real and apart from the ends.
    ASSERT_GT(offered.size(), 20u);
    const int last = static_cast<int>(offered.size()) - 1;
    EXPECT_EQ(offered[0], completion().SelectedWord()) << "the first row selected";
    // Each row follows from the one before. From 1, Page Down goes to 11 and Page Up back to 1; Up
    // at row 0 and Down at the last row stay put, so the selection does not wrap round.
    const struct {
        int key;
        int row;
    } steps[] = {
        {WXK_DOWN, 1}, {WXK_DOWN, 2}, {WXK_UP, 1}, {WXK_PAGEDOWN, 11}, {WXK_PAGEUP, 1}, {WXK_UP, 0},
        {WXK_UP, 0}, {WXK_END, last}, {WXK_DOWN, last}, {WXK_PAGEUP, last - 10}, {WXK_HOME, 0},
    };
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(offered[step.row], completion().SelectedWord()) << "key " << step.key;
        EXPECT_TRUE(completion().DescriptionShown().Contains(offered[step.row]))
            << "the description follows: " << completion().DescriptionShown();
    }
    EXPECT_TRUE(completion().IsOpen());
    EXPECT_EQ("", editor->GetText()) << "the keys moved the selection, not the caret";
    EXPECT_EQ(editor, wxWindow::FindFocus()) << "the focus stays in the text";

    // Keys that move the caret, and a character that ends the name, close it.
    Start("nop");
    // The caret stands inside "nop", after the "n". Right must both close the list and still do
    // its own work, taking the caret from 1 to 2.
    editor->GotoPos(1);
    Press(WXK_SPACE, wxMOD_CONTROL);
    ASSERT_TRUE(ListOpen());
    Press(WXK_RIGHT);
    EXPECT_TRUE(ListClosed()) << "Right";
    EXPECT_EQ(2, editor->GetCurrentPos());
    Start("");
    Type("ld");
    ASSERT_TRUE(ListOpen());
    // The character ends the name and goes into the text. The selected word is not inserted along
    // with it, so the text is "ld(" and not a completed name.
    Type("(");
    EXPECT_TRUE(ListClosed()) << "(";
    EXPECT_EQ("ld(", editor->GetText());
}

TEST_F(CompletionTest, BackspaceWidensTheListAndClosesItPastTheName)
{
    Start("r1 = r2; ");
    Type("ldm");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(Words({"ldmar", "ldmflag"}), completion().Offered());
    // Back at "ld" the three words that "ldm" had ruled out return, and the description is again
    // that of the first row, "ldcount".
    Press(WXK_BACK);
    EXPECT_EQ(Words({"ldcount", "ldir", "ldmar", "ldmflag", "lduflag"}), completion().Offered());
    EXPECT_TRUE(completion().DescriptionShown().Contains("ldcount")) << completion().DescriptionShown();
    Press(WXK_BACK);
    // One letter is too few to open a list unasked, yet an open list stays at that length and
    // widens to words such as "loop".
    ASSERT_TRUE(completion().IsOpen()) << "one letter left";
    EXPECT_NE(wxNOT_FOUND, completion().Offered().Index("loop"));
    // Takes away the last letter, leaving the blank before the caret. With no name left there is
    // nothing to filter by, so the list closes instead of offering every word.
    Press(WXK_BACK);
    EXPECT_TRUE(ListClosed()) << "nothing typed of the name";
    EXPECT_EQ("r1 = r2; ", editor->GetText());
    EXPECT_EQ("", completion().DescriptionShown());
}

TEST_F(CompletionTest, AClickSelectsADoubleClickInsertsAndTheTextKeepsTheFocus)
{
    Start("\n");
    editor->DocumentStart();
    Type("ld");
    ASSERT_TRUE(ListOpen());
    ASSERT_TRUE(PopupsPlaced(editor, 2));
    const wxWindow* list = completion().ListWindow();
    ASSERT_NE(nullptr, list);
    // The client area in screen coordinates. Borders are left out, so that the rows can be
    // measured from its top edge.
    const wxRect inside(list->ClientToScreen(wxPoint(0, 0)), list->GetClientSize());
    // Dividing by the number of words holds as long as the rows fill the window without scrolling,
    // which suits the five words for "ld". With a height of 100 each row would be 20, and the
    // centre of row 2 would be 50 below the top.
    const int rowHeight = inside.height / static_cast<int>(completion().Offered().size());
    const auto rowPoint = [&](int row) {
        return wxPoint(inside.x + inside.width / 2, inside.y + row * rowHeight + rowHeight / 2);
    };
    // Rows count from 0, so row 2 is "ldmar" and row 3, used below, "ldmflag".
    sim.MouseMove(rowPoint(2));
    PumpEvents(100);
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return completion().SelectedWord() == "ldmar"; }))
        << completion().SelectedWord();
    EXPECT_TRUE(completion().DescriptionShown().Contains("ldmar")) << completion().DescriptionShown();
    EXPECT_TRUE(completion().IsOpen());
    EXPECT_EQ(editor, wxWindow::FindFocus()) << "the focus stays in the text";

    sim.MouseMove(rowPoint(3));
    PumpEvents(100);
    sim.MouseDblClick();
    EXPECT_TRUE(ListClosed());
    EXPECT_EQ("ldmflag\n", editor->GetText());
    // The word replaced the typed "ld" in front of the line break, so the caret is after its seven
    // letters and still on the first line.
    EXPECT_EQ(7, editor->GetCurrentPos());
    EXPECT_EQ(editor, wxWindow::FindFocus());
    Type(";");
    EXPECT_EQ("ldmflag;\n", editor->GetText()) << "typing goes on in the text";
}

// The list is one window, kept: opening it again only refills it.
TEST_F(CompletionTest, TheListIsMadeOnceAndKept)
{
    Type("ld");
    ASSERT_TRUE(ListOpen());
    // Kept only to compare addresses. The second opening has other words, so an equal pointer
    // together with the new contents shows a refill.
    const wxWindow* first = completion().ListWindow();
    Press(WXK_ESCAPE);
    ASSERT_TRUE(ListClosed());
    Type("; ha");
    ASSERT_TRUE(ListOpen());
    EXPECT_EQ(first, completion().ListWindow());
    EXPECT_EQ(Words({"halt"}), completion().Offered());
}

TEST_F(CompletionTest, TheDescriptionIsInTheInterfacesTextColours)
{
    Start("\n\n");
    editor->DocumentStart();
    Type("ju");
    ASSERT_TRUE(ListOpen());
    ASSERT_TRUE(PopupsPlaced(editor, 2));
    PumpEvents(100);
    wxWindow* description = DescriptionPopup(editor);
    ASSERT_NE(nullptr, description);
    const auto counts = ColoursInside(description);
    ASSERT_FALSE(counts.empty());
    // The colour with the most pixels is taken as the background, which holds as long as the
    // letters cover less of the popup than the space around them.
    const auto background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    });
    EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW).GetRGB(), background->first);
    const auto text = counts.find(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT).GetRGB());
    ASSERT_NE(counts.end(), text) << "no pixel in the interface's text colour";
    // Only pixels of exactly the text colour are found here; the blended edges of smoothed letters
    // have other colours. A minimum above zero keeps a few stray pixels from passing for text.
    EXPECT_GT(text->second, 50) << "the letters are drawn in it";
}

TEST_F(CompletionTest, TheListFollowsItsLineAsTheViewScrollsAndClosesWhenItGoes)
{
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "nop;\n";
    Start(text.c_str());
    // The caret goes to line index 10 with the view at the very top, leaving lines above it to
    // scroll away; the 80 lines give the view room to move.
    editor->GotoLine(10);
    editor->SetFirstVisibleLine(0);
    PumpEvents(50);
    Type("ld");
    ASSERT_TRUE(ListOpen());
    ASSERT_TRUE(PopupsPlaced(editor, 2));
    const int listY = completion().ListWindow()->GetScreenRect().y;
    const int lineHeight = editor->TextHeight(0);
    // The view moves two lines down, so the line being typed and its list move two line heights
    // up. The wait compares with the position measured before scrolling.
    editor->LineScroll(0, 2);
    EXPECT_TRUE(WaitFor([&] {
        return completion().IsOpen() && completion().ListWindow()->GetScreenRect().y == listY - 2 * lineHeight;
    })) << "the list stays with its line";
    EXPECT_TRUE(PopupsPlaced(editor, 2)) << "after the view scrolled";
    editor->LineScroll(0, 30);
    EXPECT_TRUE(ListClosed()) << "its line out of sight";
    EXPECT_EQ("", completion().DescriptionShown());
}
