// Hover help: what resting the pointer on a word tells, in English and in
// Spanish, and the check's marks keeping their tips where they overlap.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <memory>

#include <wx/settings.h>
#include <wx/uiaction.h>

#include "check/checkdecorator.h"
#include "editing/dwelltip.h"
#include "assemble/errorlist.h"
#include "guitest.h"
#include "assist/documentsymbols.h"
#include "assist/hoverhelp.h"
#include "language/languagetable.h"
#include "window/mainframe.h"
#include "check/microinstructionpanel.h"
#include "assist/popuptest.h"
#include "spanishlocale.h"
#include "editing/stc.h"

namespace {

// A program without errors, so that no mark has a say.
const char kProgram[] = "{ start: in a comment }\n"
                        "program demo\n"
                        "equ acc r10; equ b acc;\n"
                        "org 16;\n"
                        "start: acc = $1F;\n"
                        "nop; later: b = %17;\n"
                        "jump(later); jump(start, nuz);\n"
                        "r2 = 4294967295;\n"
                        "r5 = r007\n"
                        "end\n";

// Two ways of asking are used: TextAt() takes the text for a position straight from the hover
// help, while HoverShowsTip() moves the real pointer and waits for the tip. The first covers
// wording, the second what reaches the screen.
class HoverHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = OpenMainFrame();
        editor = frame->GetEditor();
    }

    void TearDown() override { CloseMainFrame(frame); }

    // Setting the text starts a check, and this returns when the panel has left its Checking
    // state, whatever the outcome. The program that does the checking is set first, so that the
    // check of this text can use it.
    void Check(const char* text)
    {
        frame->SetAssemblerProgram(TARNIC_PATH);
        editor->SetText(text);
        ASSERT_TRUE(WaitFor([&] {
            return frame->GetMicroinstructionPanel()->GetState() != MicroinstructionPanel::State::Checking;
        }, 5000));
    }

    // The first occurrence wins, so callers add enough context to single out a place: "start:"
    // alone would find the one in the comment of kProgram. The index serves as an editor position
    // because these texts are ASCII; Scintilla counts bytes.
    int Find(const char* text) const { return static_cast<int>(editor->GetText().find(text)); }

    // The default offset of 1 lands inside the word and not on its edge.
    wxString TextAt(const char* text, int offset = 1)
    {
        return frame->GetHoverHelp().TextAt(Find(text) + offset);
    }

    // Rests the pointer on a position, coming from outside the editor, and
    // waits for a tip.
    bool HoverShowsTip(int pos)
    {
        // A tip left from an earlier place would satisfy the last wait at once, so the pointer
        // leaves the text first and the old tip must be gone.
        sim.MouseMove(ScreenCentre(frame->GetErrorList(), frame->GetErrorList()->GetClientRect()));
        if (!WaitFor([&] { return !editor->CallTipActive(); }))
            return false;
        // A few pixels into the character and halfway down its line, so that the pointer rests on
        // the character itself and not on the border with its neighbour.
        const wxPoint point = editor->PointFromPosition(pos) + wxPoint(3, editor->TextHeight(0) / 2);
        sim.MouseMove(editor->ClientToScreen(point));
        return WaitFor([&] { return editor->CallTipActive(); }, 3000);
    }

    MainFrame* frame = nullptr;
    Stc* editor = nullptr;
    wxUIActionSimulator sim;
};

TEST_F(HoverHelpTest, EachKindOfWordTellsWhatItIs)
{
    Check(kProgram);
    // Asserted here as well, because leaving the Checking state does not mean success, and the
    // addresses expected below need a program that was assembled.
    ASSERT_EQ(MicroinstructionPanel::State::Ready, frame->GetMicroinstructionPanel()->GetState());
    // The addresses follow from org 16: the statement at start is at hexadecimal 0010, nop at 0011
    // and later at 0012. %17 is octal, 1 * 8 + 7 = 15, or $F. 4294967295 is 2^32 - 1, which reads
    // as -1 in 32 signed bits. The rows with an empty text are places where the help has nothing
    // to say: a name inside a comment, the program's own name, and the equals sign.
    const struct {
        const char* at;
        int offset;
        wxString expected;
    } cases[] = {
        {"jump(later)", 1, LanguageTable::HoverText(*LanguageTable::Find("jump"))},
        {"nuz)", 1, LanguageTable::HoverText(*LanguageTable::Find("nuz"))},
        {"start: acc", 0, "Label start: line 5, address 0010"},
        // The second statement of its line.
        {"later)", 2, "Label later: line 6, address 0012"},
        {"acc = $1F", 2, "Constant acc: register r10, defined on line 3"},
        // A constant through another keeps that one's register.
        {"b = %17", 0, "Constant b: register r10, defined on line 3"},
        {"$1F", 1, "Number $1F: 31 decimal, $1F hexadecimal"},
        {"%17", 2, "Number %17: 15 decimal, $F hexadecimal"},
        {"4294967295", 4, "Number 4294967295: -1 decimal, $FFFFFFFF hexadecimal"},
        {"r2 =", 1, "Register r2: general register 2 of r0 to r63, through port A or B of the "
                    "register file"},
        {"r007", 3, "Register r007: general register 7 of r0 to r63, through port A or B of the "
                    "register file"},
        {"start: in", 1, ""},
        {"demo", 1, ""},
        {"= $1F", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TextAt(c.at, c.offset)) << c.at;
    // tarnic refuses such a number, so a program with one has an error mark there.
    EXPECT_EQ("Register r64: there is no such register; the general registers are r0 to r63",
              HoverHelp::RegisterText("r64"));
    // A number beyond a signed 64-bit integer. The answer must be the same as for r64, with the
    // digits repeated as written, and not that of some register an overflow happens to hit.
    EXPECT_EQ("Register r99999999999999999999: there is no such register; the general registers "
              "are r0 to r63",
              HoverHelp::RegisterText("r99999999999999999999"));
}

TEST_F(HoverHelpTest, LabelHasNoAddressWithoutASecondPass)
{
    // The stray parenthesis is a syntax error, so no address is worked out. The line of the label
    // is known from the text alone and is still told.
    Check("program\nstart: nop;\njump(start) ) end\n");
    EXPECT_EQ("Label start: line 2", TextAt("start)"));
}

TEST_F(HoverHelpTest, RestingThePointerShowsTheTipAndAKeyTakesItAway)
{
    Check(kProgram);
    // Lines count from 0 here, so 6 is the line with the two jumps. A message there would bring a
    // mark with a tip of its own, which could take the place of the hover's.
    ASSERT_TRUE(frame->GetCheckDecorator().MessagesOnLine(6).empty());
    const struct {
        const char* at;
        int offset;
    } places[] = {{"jump(later)", 1}, {"later)", 2}, {"acc = $1F", 1}, {"%17", 1}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.at);
        ASSERT_TRUE(HoverShowsTip(Find(place.at) + place.offset));
        // The expected text comes from the direct question, so this checks that the pointer
        // reaches the same word; the wording itself is tested above.
        EXPECT_EQ(TextAt(place.at, place.offset), frame->GetHoverHelp().GetTip());
    }
    // Shift types nothing, so the tip goes because of the key and not because the text changed.
    sim.Char(WXK_SHIFT);
    EXPECT_TRUE(WaitFor([&] { return !editor->CallTipActive(); }));
    EXPECT_EQ("", frame->GetHoverHelp().GetTip());
}

TEST_F(HoverHelpTest, AnErrorMarkKeepsItsTipOverAName)
{
    // The bad register's error squiggles its whole line, label included.
    Check("program\nstart: r1 = r64;\njump(start)\nend\n");
    ASSERT_TRUE(WaitFor([&] { return !frame->GetCheckDecorator().MessagesOnLine(1).empty(); }, 5000));
    ASSERT_TRUE(HoverShowsTip(Find("start:") + 1));
    EXPECT_EQ(frame->GetCheckDecorator().MessagesOnLine(1), frame->GetCheckDecorator().GetTip());
    // One tip can be up at a time; an empty text here shows that the hover help gave way and did
    // not merely come second.
    EXPECT_EQ("", frame->GetHoverHelp().GetTip());
    // Off the marked line the hover speaks.
    ASSERT_TRUE(HoverShowsTip(Find("start)") + 1));
    // Cuts off an address if there is one; without a comma the whole text is returned, so the test
    // holds either way.
    EXPECT_EQ("Label start: line 2", frame->GetHoverHelp().GetTip().BeforeFirst(','));
}

TEST_F(HoverHelpTest, OnALongTextJustEditedTheTipNamesALabelOnceTheTextIsRead)
{
    // Longer than the names read on the window's thread: they are read
    // on their own thread after the edit, and the tip comes with them.
    std::string text = "program p\n";
    // Stops just past the limit, which puts the text on the slower path without making it longer
    // than needed.
    while (text.size() <= DocumentSymbols::kReadHereBytes)
        text += "r1 = r2;\n";
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    editor->SetText(text + "jump(far);\nend\n");
    // A separate edit after SetText(), so names read from the first text would lack this label. It
    // also moves the jump one line down, which is why Find() is called again afterwards.
    editor->InsertText(editor->PositionFromLine(line - 1), "far: r3 = r4;\n");
    // Brings the jump into view, at the end of a long text, since the pointer can rest only on
    // what is visible.
    editor->GotoPos(Find("jump(far)"));
    PumpEvents();
    // Offset 5 is the "f" after the parenthesis, so 6 is inside "far" and not on the keyword.
    ASSERT_TRUE(HoverShowsTip(Find("jump(far)") + 6));
    EXPECT_EQ(wxString::Format("Label far: line %d", line),
              frame->GetHoverHelp().GetTip().BeforeFirst(','));
}

TEST_F(HoverHelpTest, TipsAreInTheInterfacesTextColours)
{
    Check(kProgram);
    ASSERT_TRUE(HoverShowsTip(Find("jump(later)") + 1));
    ASSERT_TRUE(PopupsPlaced(editor, 1));
    PumpEvents(100);
    const auto counts = ColoursInside(PopupPlacement::CallTipWindow(*editor));
    ASSERT_FALSE(counts.empty());
    // The most frequent colour is taken for the background, as the letters cover the smaller part
    // of the tip.
    const auto background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    });
    EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW).GetRGB(), background->first);
    const auto text = counts.find(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT).GetRGB());
    ASSERT_NE(counts.end(), text) << "no pixel in the interface's text colour";
    EXPECT_GT(text->second, 100) << "the letters are drawn in it";
}

// Near the right edge of the screen, and just above the line being typed,
// the tip finds room elsewhere: on the screen, clear of that line.
TEST_F(HoverHelpTest, TipsStayOnTheScreenClearOfTheLineBeingTyped)
{
    for (const PopupSetting& setting : PopupSettings()) {
        SCOPED_TRACE(setting.name);
        ASSERT_TRUE(PutInCorner(frame, setting.size));
        // These blanks put the jump at column 95, towards the right edge of the window in the
        // corner, where a tip starting at the word would run out of room.
        std::string text(95, ' ');
        Check(("program\n" + text + "jump(start);\nstart: nop\nend\n").c_str());
        ASSERT_EQ(MicroinstructionPanel::State::Ready, frame->GetMicroinstructionPanel()->GetState());
        // The whole word in view, the caret at the end of its line.
        editor->GotoPos(editor->GetLineEndPosition(1));
        PumpEvents(100);
        ASSERT_TRUE(HoverShowsTip(Find("jump(start)") + 1));
        EXPECT_TRUE(PopupsPlaced(editor, 1)) << "at column 95";

        // The caret a line below the word the pointer rests on.
        Check("program\njump(start);\nstart: nop\nend\n");
        editor->GotoPos(Find("start: nop"));
        PumpEvents(100);
        ASSERT_TRUE(HoverShowsTip(Find("jump(start)") + 1));
        EXPECT_TRUE(PopupsPlaced(editor, 1)) << "a line above the caret";
    }
}

TEST_F(HoverHelpTest, TextsAreInSpanish)
{
    // Made before the check, so that the language is in force by the time any text is asked for.
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    Check(kProgram);
    EXPECT_EQ(wxString::FromUTF8("Etiqueta start: línea 5, dirección 0010"), TextAt("start: acc", 0));
    EXPECT_EQ(wxString::FromUTF8("Constante acc: registro r10, definida en la línea 3"),
              TextAt("acc = $1F"));
    EXPECT_EQ(wxString::FromUTF8("Número $1F: 31 en decimal, $1F en hexadecimal"), TextAt("$1F"));
    EXPECT_EQ(wxString::FromUTF8("Registro r007: registro general 7 de r0 a r63, por el puerto A "
                                 "o B del banco de registros"),
              TextAt("r007"));
}

} // namespace

TEST_F(HoverHelpTest, ALongTipIsBrokenAtBlanksIntoLinesThatFitTheEditor)
{
    // Nine tenths of the editor's width, so 720 for an editor 800 wide. The assertion after it
    // keeps a window not yet laid out from giving a width in which no word fits.
    const int width = editor->GetClientSize().x * 9 / 10;
    ASSERT_GT(width, 100);
    wxString text;
    // Two hundred words of eight characters with their blanks, 1,600 in all, need several breaks;
    // the short line that follows should need none.
    for (int i = 0; i < 200; ++i)
        text << "operand ";
    text << "end\nA second line of its own";
    const wxString fitted = DwellTip::FitToWidth(*editor, text, width);
    // The null character as the third argument turns off wxSplit's escaping, which by default
    // treats a backslash specially.
    const wxArrayString lines = wxSplit(fitted, '\n', '\0');
    EXPECT_GT(lines.size(), 3u);
    for (const wxString& line : lines)
        EXPECT_LE(editor->TextWidth(wxSTC_STYLE_CALLTIP, line), width) << line;
    EXPECT_EQ("A second line of its own", lines.back()) << "its own line ends where it did";
    // Each break should stand in place of one blank. Turning the line breaks back into blanks on
    // both sides makes the strings equal only if nothing was dropped, doubled or split inside a
    // word.
    wxString words = fitted;
    words.Replace("\n", " ");
    wxString expected = text;
    expected.Replace("\n", " ");
    EXPECT_EQ(expected, words) << "no word lost or cut";
}
