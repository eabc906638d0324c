// The machine's state beside the error list: each value in its form, the
// values the last command changed marked, and edits typed into it that the
// run then starts from.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "app/app.h"
#include "assemble/errorlist.h"
#include "debug/machineview.h"
#include "debug/memoryview.h"
#include "debug/runcommands.h"
#include "guitest.h"
#include "window/mainframe.h"
#include "editing/stc.h"

// Both directions of the view's text conversion are checked through static functions, so no window
// is opened. ParseWord and ParseFlags tell success by their return value and hand the number back
// through the last argument.
TEST(MachineViewText, WordsAndFlagsAreWrittenAndReadBack)
{
    // One case for ParseWord: the text, whether the view is in signed form, the largest word that
    // fits, and the outcome. The value of a refused text is not compared.
    struct Word {
        const char* text;
        bool isSigned;
        unsigned limit;
        bool ok;
        unsigned value;
    };
    // A bare number is hexadecimal, so "10000" is 65536 and one too many for a limit of 0xFFFF,
    // while "#42" is decimal. Negative numbers wrap into 16 bits: -32768 becomes 0x8000 and -32769
    // no longer fits. Under the limit 0xFFF even -1 is refused.
    const Word words[] = {
        {"2a", false, 0xFFFF, true, 0x2A},   {"0x2A", true, 0xFFFF, true, 0x2A},
        {"$ffff", false, 0xFFFF, true, 0xFFFF}, {"-1", true, 0xFFFF, true, 0xFFFF},
        {"#42", false, 0xFFFF, true, 42},    {"-32768", true, 0xFFFF, true, 0x8000},
        {"-32769", true, 0xFFFF, false, 0},  {"10000", false, 0xFFFF, false, 0},
        {"1000", false, 0xFFF, false, 0},    {"fff", false, 0xFFF, true, 0xFFF},
        {"-1", true, 0xFFF, false, 0},       {"", false, 0xFFFF, false, 0},
        {"r1", false, 0xFFFF, false, 0},
    };
    for (const Word& w : words) {
        unsigned value = 0;
        EXPECT_EQ(MachineView::ParseWord(w.text, w.isSigned, w.limit, value), w.ok) << w.text;
        if (w.ok) {
            EXPECT_EQ(value, w.value) << w.text;
        }
    }
    // The signed form reads the word as 16-bit two's complement: 0xFFFE is 65534, less 65536 gives
    // -2.
    EXPECT_EQ(MachineView::WordText(0xFFFE, false), "FFFE");
    EXPECT_EQ(MachineView::WordText(0xFFFE, true), "-2");
    EXPECT_EQ(MachineView::WordText(0x7FFF, true), "32767");

    // Z is bit 3, N bit 2, V bit 1 and C bit 0, so 0x9 (8 + 1) writes Z and C and leaves dashes
    // for the other two.
    EXPECT_EQ(MachineView::FlagsText(0), "- - - -");
    EXPECT_EQ(MachineView::FlagsText(0x9), "Z - - C");
    EXPECT_EQ(MachineView::FlagsText(0xF), "Z N V C");
    // Flags are taken as letters in either case, with dashes and blanks passed over, or as one
    // hexadecimal digit: "zc" and "Z - - C" both give 8 + 1.
    for (const auto& [text, flags] : std::vector<std::pair<const char*, unsigned>>{
             {"Z - - C", 0x9}, {"zc", 0x9}, {"- N V -", 0x6}, {"- - - -", 0}, {"f", 0xF}, {"3", 3}}) {
        // No case expects 99, so a parser that reported success without storing a value would fail
        // here.
        unsigned value = 99;
        EXPECT_TRUE(MachineView::ParseFlags(text, value)) << text;
        EXPECT_EQ(value, flags) << text;
    }
    unsigned value = 0;
    // A letter that names no flag is refused, and so is "10", which in hexadecimal is 16 and needs
    // a fifth bit.
    EXPECT_FALSE(MachineView::ParseFlags("Q", value));
    EXPECT_FALSE(MachineView::ParseFlags("10", value));
}

namespace {

class MachineViewTest : public ::testing::Test {
protected:
    // Each test starts from a reset configuration with the focus in the text, because the
    // simulated keys go to whatever window holds it. The assembler's path has to be set before the
    // first run key.
    void SetUp() override
    {
        ResetConfig();
        frame = OpenMainFrame();
        frame->SetAssemblerProgram(TARNIC_PATH);
        frame->GetEditor()->SetFocus();
        PumpEvents();
    }
    void TearDown() override { CloseMainFrame(frame); }

    MachineView* view() const { return frame->GetMachineView(); }
    // Gives the machine only when there is a session and it is stopped. Null therefore means
    // either nothing started yet or a run still going on.
    const Machine* machine() const
    {
        RunSession* session = frame->GetRunCommands().GetSession();
        return session && !session->IsRunning() ? &session->GetMachine() : nullptr;
    }
    // False while the machine is running or missing, so waiting on this waits for the stop as well
    // as for the count.
    bool AtCycle(std::uint64_t cycles) const { return machine() && machine()->Cycles() == cycles; }
    void Key(int code, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator().Char(code, modifiers);
        PumpEvents(10);
    }

    MainFrame* frame = nullptr;
};

} // namespace

// Every statement here takes one cycle, so the cycle number tells which one has just run: 1 the
// load of r1, 2 ldcount, 3 the addition, 4 the call.
TEST_F(MachineViewTest, EachStepShowsTheStateAndMarksWhatItChanged)
{
    frame->GetEditor()->SetText("program p\nr1 = 7;\nldcount(2);\nr2 = r2 + r1, lduflag;\n"
                                "call(sub);\nhalt;\nsub: ret\nend\n");
    EXPECT_EQ(view()->ValueText(1), "") << "nothing shows before a program runs";
    EXPECT_FALSE(view()->IsShownOnScreen()) << "out of the way until a program runs";
    Key(WXK_F11);
    // The first command also has to assemble the text with an outside program, hence the longer
    // wait than for later steps.
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }, 5000));
    EXPECT_TRUE(view()->IsShownOnScreen()) << "a stop brings the machine into view";
    EXPECT_TRUE(frame->GetErrorList()->IsShownOnScreen());
    EXPECT_EQ(wxWindow::FindFocus(), frame->GetEditor()) << "and the keys stay in the text";
    EXPECT_EQ(view()->ValueText(1), "0007");
    EXPECT_TRUE(view()->IsMarked(1));
    EXPECT_FALSE(view()->IsMarked(2));
    EXPECT_EQ(view()->ValueText(MachineView::ROW_PC), "001");

    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    EXPECT_EQ(view()->ValueText(MachineView::ROW_COUNTER), "0002");
    EXPECT_TRUE(view()->IsMarked(MachineView::ROW_COUNTER));
    EXPECT_FALSE(view()->IsMarked(1)) << "only the last step's changes";
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(3); }));
    EXPECT_EQ(view()->ValueText(2), "0007");
    EXPECT_TRUE(view()->IsMarked(2));
    EXPECT_FALSE(view()->IsMarked(MachineView::ROW_COUNTER));
    // 0 + 7 is neither zero nor negative and gives no carry or overflow, so lduflag loads four
    // clear flags.
    EXPECT_EQ(view()->ValueText(MachineView::ROW_UFLAG), "- - - -");
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(4); }));
    // The call sits at address 3, so the return address it pushes is 4.
    EXPECT_EQ(view()->ValueText(MachineView::ROW_STACK), "004");
    EXPECT_TRUE(view()->IsMarked(MachineView::ROW_STACK));
    // The text drawn in the grid is compared too, as ValueText alone would not show that the cell
    // was refreshed.
    EXPECT_EQ(view()->GetGrid()->GetCellValue(MachineView::ROW_STACK, 0), "004");

    // Signed decimal, and back; stepping back shows the state before.
    view()->SetSigned(true);
    EXPECT_EQ(view()->ValueText(MachineView::ROW_COUNTER), "2");
    view()->SetSigned(false);
    // F7 undoes the call alone: the stack is empty again, while r2 keeps the 7 it got in cycle 3.
    Key(WXK_F7);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(3); }));
    EXPECT_EQ(view()->ValueText(MachineView::ROW_STACK), "empty");
    EXPECT_EQ(view()->GetGrid()->GetCellValue(2, 0), "0007");
}

// The nop gives a stop at which r1 is still 0 and neither addition has run, so the typed value
// reaches both.
TEST_F(MachineViewTest, AValueTypedWhileStoppedChangesTheRunThatFollows)
{
    frame->GetEditor()->SetText("program p\nnop;\nr3 = r3 + r1;\nr3 = r3 + r1;\nhalt\nend\n");
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }, 5000));

    // r1 = 21, typed into its cell.
    wxGrid* grid = view()->GetGrid();
    grid->SetFocus();
    // Rows with small numbers are the registers, so row 1 is r1.
    grid->SetGridCursor(1, 0);
    grid->MakeCellVisible(1, 0);
    PumpEvents();
    wxUIActionSimulator keys;
    // Typing opens the cell's editor and Return commits it. Without a prefix the text is
    // hexadecimal, so 15 means 21.
    keys.Text("15");
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return machine()->State().registers[1] == 0x15; }));
    EXPECT_EQ(grid->GetCellValue(1, 0), "0015");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
              "The value went into the machine; Step Back goes no further back than this");

    frame->GetEditor()->SetFocus();
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(4); }));
    // r3 starts at 0 and gets r1 added twice: 0x15 + 0x15 = 0x2A.
    EXPECT_EQ(machine()->State().registers[3], 0x2A);
    EXPECT_EQ(view()->ValueText(3), "002A");

    // A text that is no number is refused, and the value stays.
    grid->SetFocus();
    grid->SetGridCursor(3, 0);
    PumpEvents();
    keys.Text("xyz");
    keys.Char(WXK_RETURN);
    // A refusal changes nothing that could be waited for, so events are pumped for a fixed time in
    // which a wrong change would show.
    PumpEvents(100);
    EXPECT_EQ(machine()->State().registers[3], 0x2A);
}

TEST_F(MachineViewTest, TextWithErrorsLeavesNoValuesAndTheMachineStaysBesideTheList)
{
    frame->GetEditor()->SetText("program p\nhalt\nend\n");
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }, 5000));
    // Kept to check that a failed assembly, which fills the error list, leaves the view's width as
    // it was.
    const int width = view()->GetSize().x;
    frame->GetEditor()->SetText("program p\nr1 = r99;\nhalt\nend\n");
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return frame->GetErrorList()->GetItemCount() > 0; }, 5000));
    EXPECT_TRUE(frame->GetErrorList()->IsShownOnScreen());
    EXPECT_EQ(view()->ValueText(1), "") << "no program, no values";
    EXPECT_EQ(view()->GetSize().x, width);
}

// No statement sets mar, so both memory accesses go to word 0. The first step stops before the
// read, which leaves time to type a word for it.
TEST_F(MachineViewTest, MemoryShowsTheWordsMarksMarAndTheChangesAndTakesAWordTyped)
{
    frame->GetEditor()->SetText("program p\nr2 = 5;\nr1 = mem;\nmem = r1 + r2;\nhalt\nend\n");
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }, 5000));
    MemoryView* memory = view()->GetMemoryView();
    EXPECT_EQ(memory->WordText(0), "0000");
    EXPECT_TRUE(memory->IsAtMar(0));

    // Memory word 0 = 1234, typed into its cell.
    wxGrid* grid = memory->GetGrid();
    grid->SetFocus();
    grid->SetGridCursor(0, 0);
    PumpEvents();
    wxUIActionSimulator keys;
    keys.Text("1234");
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return machine()->State().memory[0] == 0x1234; }));
    EXPECT_EQ(grid->GetCellValue(0, 0), "1234");

    frame->GetEditor()->SetFocus();
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    EXPECT_EQ(machine()->State().registers[1], 0x1234) << "the run reads the word typed";
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(3); }));
    // 0x1234 as typed, plus the 5 in r2, gives 0x1239.
    EXPECT_EQ(memory->WordText(0), "1239");
    EXPECT_TRUE(memory->IsMarked(0));
    EXPECT_FALSE(memory->IsMarked(1));

    // Go to an address: its row comes into view with the word selected.
    memory->GetAddressField()->SetFocus();
    // Emptied first, so that the typed digits are the whole address and do not join what the field
    // held.
    memory->GetAddressField()->Clear();
    PumpEvents();
    keys.Text("ffd3");
    keys.Char(WXK_RETURN);
    // A row holds eight words: 0xFFD3 is 65491, which is row 8186 and column 3.
    ASSERT_TRUE(WaitFor([&] { return grid->GetGridCursorRow() == 0xFFD3 / 8; }));
    EXPECT_EQ(grid->GetGridCursorCol(), 3);
    // The scrolling may come after the cursor has moved, so it is waited for. The last argument
    // accepts a cell that is only partly in view.
    EXPECT_TRUE(WaitFor([&] { return grid->IsVisible(0xFFD3 / 8, 3, false); }))
        << "first row shown " << grid->GetFirstFullyVisibleRow() << ", grid " << grid->GetSize().x << "x" << grid->GetSize().y;
}

TEST(MachineViewBeforePaint, AStepGivenBeforeTheWindowIsFirstPaintedShowsTheMachine)
{
    // The view is made after the first paint; a command that comes sooner
    // (a key typed while the window appears) must find it all the same.
    ResetConfig();
    MainFrame* frame = new MainFrame(nullptr, wxGetApp().GetHelp(), wxGetApp().GetLanguage());
    frame->SetAssemblerProgram(TARNIC_PATH);
    frame->GetEditor()->SetText("program p\nr1 = 7;\nhalt\nend\n");
    // The command is handed straight to the frame, whose handler runs within this call, so no
    // paint has to come first as it might with a simulated key.
    wxCommandEvent step(wxEVT_MENU, ID_RUN_STEP);
    step.SetEventObject(frame);
    frame->ProcessWindowEvent(step);
    auto* splitter = wxDynamicCast(frame->GetErrorList()->GetParent(), wxSplitterWindow);
    ASSERT_NE(splitter, nullptr);
    // The view is looked up by its id on every try, since it may not exist yet; until then the
    // condition is simply false.
    const auto shown = [&] {
        // Beside the list, with the history below it.
        wxWindow* beside = splitter->GetWindow2();
        auto* view = beside ? wxDynamicCast(beside->FindWindow(ID_MACHINE_VIEW), MachineView) : nullptr;
        return view && view->IsShownOnScreen() && view->ValueText(1) == "0007";
    };
    EXPECT_TRUE(WaitFor(shown, 5000)) << "the step's state beside the error list";
    CloseMainFrame(frame);
}
