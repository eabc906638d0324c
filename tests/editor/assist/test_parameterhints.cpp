// Parameter hints in the main window's editor, driven by real keys: the
// forms after "(", the operand at the caret highlighted, the conditions
// where one goes, closed by ")", Escape or leaving the parentheses.
#include "documenttest.h"

#include <memory>

#include "bands/menutoolbar.h"
#include "assist/parameterhints.h"
#include "assist/popuptest.h"
#include "spanishlocale.h"

// Typing, key presses, the frame and the editor come from DocumentTest. The helpers here turn the
// tip into one string, so a test can compare the text and its highlighted operand together.
class ParameterHintsTest : public DocumentTest {
protected:
    // The tip shown, its highlighted part between brackets.
    wxString Tip()
    {
        // Lets the events of the last key be handled before the tip is read. A closed tip reads as
        // "", which the tests use as the sign that it is hidden.
        PumpEvents(50);
        const wxString tip = frame->GetParameterHints().TipShown();
        int start = 0, end = 0;
        frame->GetParameterHints().HighlightShown(start, end);
        const wxScopedCharBuffer bytes = tip.utf8_str();
        if (end <= start || static_cast<std::size_t>(end) > bytes.length())
            return tip;
        // The highlight's bounds count UTF-8 bytes, so the cutting is done on the bytes and not on
        // characters. In "call(destino, condición)" the condition starts at byte 14 and ends at
        // 24: nine letters, of which the accented one takes two bytes. An empty or out of range
        // highlight leaves the tip without brackets.
        const std::string text(bytes.data(), bytes.length());
        return wxString::FromUTF8(text.substr(0, start) + "[" + text.substr(start, end - start) + "]"
                                  + text.substr(end));
    }

    // The first line of the tip, the form.
    wxString Form() { return Tip().BeforeFirst('\n'); }
};

TEST_F(ParameterHintsTest, FollowsTheOperandsOfAJump)
{
    Type("jump");
    EXPECT_EQ("", Tip()) << "only after the parenthesis";
    Type("(");
    EXPECT_EQ("jump([target])\njump(target, condition)", Tip()) << "the first form's operand lit";
    Type("start, ");
    const wxString tip = Tip();
    EXPECT_EQ("jump(target, [condition])", tip.BeforeFirst('\n')) << "only the form with a condition";
    EXPECT_TRUE(tip.Contains("\nu: micro status register, m: macro status register\n")) << tip;
    EXPECT_TRUE(tip.Contains("\nuz    mz    zero ")) << tip;
    EXPECT_TRUE(tip.EndsWith("\nuus   mus   unsigned smaller  uuge  muge  unsigned greater or equal")) << tip;
    // Every condition of the language, once.
    wxString grid = tip.AfterFirst('\n').AfterFirst('\n');
    grid.Replace("\n", " ");
    wxArrayString words = wxSplit(grid, ' ');
    // The grid is the tip without its form line and the line explaining u and m, split at blanks.
    // Remove takes out just one match, so a word still found after it stands in the table twice. A
    // condition added to the language has to appear in the table as well.
    for (const LanguageTable::Entry& entry : LanguageTable::Entries()) {
        if (entry.kind == LanguageTable::Kind::Condition) {
            EXPECT_NE(wxNOT_FOUND, words.Index(entry.word)) << entry.word;
            words.Remove(entry.word);
            EXPECT_EQ(wxNOT_FOUND, words.Index(entry.word)) << entry.word << " twice";
        }
    }
    Type("nu");
    Press(WXK_ESCAPE);  // the completion list that the two letters opened
    EXPECT_EQ("jump(target, [condition])", Form()) << "back when the list closes";
    Type("z)");
    EXPECT_EQ("", Tip()) << "closed at the parenthesis";
    Type(", r1 = r2");
    EXPECT_EQ("", Tip()) << "and not opened again by what follows";
}

TEST_F(ParameterHintsTest, HighlightsTheOperandOfEachCall)
{
    struct {
        const char* typed;
        const char* form;
    } cases[] = {
        {"ldcount(", "ldcount([count])"},
        {"loop(", "loop([target])"},
        {"ret(", "ret([condition])"},
        {"call(sub, ", "call(target, [condition])"},
        {"comp(r1, ", "comp(operand, [operand])"},
        {"incr (", "incr([register])"},
        {"neg(", "neg([register])"},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty text, so that the parenthesis left open by the case
        // before cannot supply the hint. The cases also cover a blank before "(" and the second of
        // two operands with the same name, where only the brackets tell which is lit.
        editor->ClearAll();
        Type(c.typed);
        EXPECT_EQ(c.form, Form()) << c.typed;
    }
    editor->ClearAll();
    Type("nop(");
    EXPECT_EQ("", Tip()) << "nop takes no operands";
    editor->ClearAll();
    Type("{ jump(");
    EXPECT_EQ("", Tip()) << "not in a comment";
}

TEST_F(ParameterHintsTest, ClosesAtEscapeAndWhenTheCaretLeaves)
{
    Type("ldcount(");
    ASSERT_EQ("ldcount([count])", Form());
    Press(WXK_ESCAPE);
    EXPECT_EQ("", Tip());
    Type("5");
    EXPECT_EQ("", Tip()) << "stays closed";

    editor->ClearAll();
    Type("jump(a");
    ASSERT_EQ("jump([target])", Form());
    // From behind "a" the first Left goes between "(" and "a", still within the call. The second
    // goes before "(" and the third into the word itself.
    Press(WXK_LEFT);
    EXPECT_EQ("jump([target])", Form()) << "still inside";
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    EXPECT_EQ("", Tip()) << "left the parentheses";
}

TEST_F(ParameterHintsTest, BackspaceKeepsItAndCtrlShiftSpaceBringsItBack)
{
    Type("jump(abc");
    ASSERT_EQ("jump([target])", Form());
    // The text goes from "jump(abc" to "jump(ab", then "jump(abd, uz". Two Backspaces leave
    // "jump(abd, ", still in the condition, and two more take the blank and the comma, so the
    // caret is back in the target and both forms fit again.
    Press(WXK_BACK);
    EXPECT_EQ("jump([target])", Form()) << "Backspace within the operand";
    Type("d, uz");
    Press(WXK_BACK);
    Press(WXK_BACK);
    EXPECT_EQ("jump(target, [condition])", Form()) << "Backspace in the condition";
    Press(WXK_BACK);
    Press(WXK_BACK);
    EXPECT_EQ("jump([target])", Form()) << "Backspace over the comma";
    Type(", u");
    EXPECT_EQ("jump(target, [condition])", Form()) << "and on with typing";

    Press(WXK_ESCAPE);
    ASSERT_EQ("", Tip());
    Press(' ', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ("jump(target, [condition])", Form()) << "Ctrl+Shift+Space after Escape";
    Press(WXK_ESCAPE);
    ASSERT_EQ("", Tip());
    Command(ID_PARAMETER_HINT);
    EXPECT_EQ("jump(target, [condition])", Form()) << "Edit > Parameter Hint";
    Type("z)");
    ASSERT_EQ("", Tip());
    // The first Left passes the ")" and the second stops between u and z, inside the finished
    // call. The text compared below shows that the shortcut's space was not inserted.
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    Press(' ', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ("jump(target, [condition])", Form()) << "asked for in a call typed earlier";
    EXPECT_EQ("jump(abd, uz)", editor->GetText()) << "no blank typed";
    editor->DocumentEnd();
    Press(' ', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ("", Tip()) << "outside any call";
}

TEST_F(ParameterHintsTest, ShowsSpanishFormsAndConditions)
{
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    // The Edit menu's items for the hint and the list, with their keys.
    CloseMainFrame(frame);
    // The fixture's window was opened before the Spanish texts were loaded, so its menus are in
    // English. The new one replaces it in frame and editor, since the old pointers no longer stand
    // for an open window.
    frame = OpenMainFrame();
    editor = frame->GetEditor();
    ASSERT_TRUE(WaitFor([&] { return editor->HasFocus(); }));
    wxMenuBar* menus = frame->GetMenuToolbar()->GetMenuBar();
    EXPECT_EQ(wxString::FromUTF8("Pista de pará&metros\tCtrl+Shift+Space"),
              menus->FindItem(ID_PARAMETER_HINT)->GetItemLabel());
    EXPECT_EQ("Completar pa&labra\tCtrl+Space", menus->FindItem(ID_COMPLETE_WORD)->GetItemLabel());
    Type("call(sub, ");
    const wxString tip = Tip();
    EXPECT_EQ(wxString::FromUTF8("call(destino, [condición])"), tip.BeforeFirst('\n'))
        << "highlighted by bytes, past the accented letter";
    EXPECT_TRUE(tip.Contains(wxString::FromUTF8("\nu: registro de estado micro, m: registro de estado macro\n"
                                                "uz    mz    cero  "))) << tip;
}

// Typed top to bottom, the caret is near the bottom of the view; near the
// right edge after a long line. The hint goes where it has room, moves
// when the condition table makes it grow, and never covers the line being
// typed, in either language.
TEST_F(ParameterHintsTest, StaysOnTheScreenClearOfTheLineBeingTyped)
{
    for (const bool spanish : {false, true})
        for (const PopupSetting& setting : PopupSettings())
            for (const int column : {0, 95}) {
                SCOPED_TRACE(wxString::Format("%s, %s, column %d", spanish ? "Spanish" : "English",
                                              setting.name, column).ToStdString());
                // Held by a pointer so that it exists only in the Spanish passes and ends with
                // each pass; the strings checked below, "jump([" and "uuge", are the same in both
                // languages.
                std::unique_ptr<SpanishLocale> locale;
                if (spanish)
                    locale = std::make_unique<SpanishLocale>();
                ASSERT_TRUE(PutInCorner(frame, setting.size));
                CaretAtBottom(editor, column);
                Type("jump(");
                ASSERT_TRUE(Form().StartsWith("jump([")) << Tip();
                EXPECT_TRUE(PopupsPlaced(editor, 1));
                // The comma moves the caret to the condition, which adds the table to a tip
                // already on the screen. The place is checked again because one with room for two
                // lines may not have room for the table.
                Type("label, ");
                ASSERT_TRUE(Tip().Contains("uuge")) << "the condition table: " << Tip();
                EXPECT_TRUE(PopupsPlaced(editor, 1)) << "after it grew";
                Press(WXK_ESCAPE);
            }
}

TEST_F(ParameterHintsTest, AClickOnTheTextUnderTheTipReachesTheText)
{
    // The call is typed on the empty first line, so that the filled lines lie where the tip is
    // expected to open, below it.
    editor->SetText("\nnop; nop; nop; nop; nop; nop;\nnop; nop; nop; nop; nop; nop;\n");
    editor->DocumentStart();
    Type("ldcount(");
    ASSERT_EQ("ldcount([count])", Form());
    ASSERT_TRUE(PopupsPlaced(editor, 1));
    // A character of the next line that the tip lies over.
    const wxRect tip = PopupPlacement::CallTipWindow(*editor)->GetScreenRect();
    // Offset 6 in "nop; nop" is the o of the second nop, a place where the caret is not already.
    const int target = editor->PositionFromLine(1) + 6;
    const wxPoint point = editor->ClientToScreen(editor->PointFromPosition(target))
                          + wxPoint(1, editor->TextHeight(1) / 2);
    // Without this the click could land on uncovered text and pass without testing the tip at all.
    ASSERT_TRUE(tip.Contains(point)) << "the tip lies over the next line";
    sim.MouseMove(point);
    PumpEvents(100);
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return editor->GetCurrentPos() == target; }))
        << "the caret is at " << editor->GetCurrentPos() << ", not at the click";
}
