// The Run menu in the real window, by its keys, with the real tarnic and
// the machine library: stepping agrees with vessa-run's trace and steps back
// to the very same states, errors keep anything from running, an edit makes
// the run stale, breakpoints follow their lines, and a run that never halts
// is paused and stopped while the window stays responsive.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

#include <gtk/gtk.h>

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "assemble/errorlist.h"
#include "check/microinstructionpanel.h"
#include "debug/machineview.h"
#include "debug/runcommands.h"
#include "guitest.h"
#include "runwindowtest.h"
#include "spanishlocale.h"
#include "testdialogs.h"
#include "window/mainframe.h"
#include "editing/stc.h"

namespace {

// One line of vessa-run --trace: the microinstruction's address and line,
// and each part it changed with its new value.
struct TraceLine {
    // The address and the line belong to the microinstruction that ran in this cycle. Lines count
    // from 1, with 0 for none, while the editor counts from 0, so comparisons take one off.
    unsigned address = 0;
    int line = 0;
    // Names as the trace writes them, which Part turns back into a place in the state.
    std::vector<std::pair<std::string, unsigned>> changes;
};

// Runs the command-line simulator on the source and reads its trace from a pipe, one entry per
// cycle up to the given number. If the pipe can't be opened or nothing in the output looks like a
// trace the list is empty, so callers check that before they rely on it.
std::vector<TraceLine> Trace(const std::string& source, int cycles)
{
    // The quotes keep a path with blanks in one piece, and error output is dropped so that only
    // the trace is read.
    const std::string command = std::string(VESSA_RUN_PATH) + " --trace --max-cycles "
        + std::to_string(cycles) + " '" + source + "' 2>/dev/null";
    std::vector<TraceLine> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::istringstream in(buffer);
        unsigned long long cycle = 0;
        std::string address, line;
        // A trace line begins with a cycle number, an address of four digits and a line. The first
        // output line that doesn't fit this ends the reading.
        if (!(in >> cycle >> address >> line) || address.size() != 4)
            break;  // the summary after the trace
        TraceLine entry;
        entry.address = std::stoul(address, nullptr, 16);
        // A dash stands for a microinstruction without a source line and becomes 0.
        entry.line = line == "-" ? 0 : std::stoi(line);
        std::string token;
        while (in >> token) {
            // Only tokens of the form name=value are changes; r1=0007 becomes the pair r1 and 7.
            // Values are hexadecimal, and other tokens are passed over.
            const std::size_t equals = token.find('=');
            if (equals != std::string::npos)
                entry.changes.emplace_back(token.substr(0, equals),
                                           std::stoul(token.substr(equals + 1), nullptr, 16));
        }
        lines.push_back(entry);
    }
    pclose(pipe);
    return lines;
}

// The save dialog answered with a path, once the chooser has taken it.
class ExpectSavePath : public wxExpectModalBase<wxFileDialog, ExpectSavePath> {
public:
    explicit ExpectSavePath(const wxString& path) : path(path) {}

protected:
    // Runs in place of the user's answer to the dialog. The GTK chooser takes a new path only
    // while events are handled, so returning OK straight away could hand the caller the path from
    // before.
    int OnInvoked(wxFileDialog* dialog) const override
    {
        dialog->SetPath(path);
        wxStopWatch clock;
        // The call handles an event if there is one and does not block, so the clock is looked at
        // on each round and a chooser that never takes the path costs three seconds, not a hang.
        while (dialog->GetPath() != path && clock.Time() < 3000)
            gtk_main_iteration_do(FALSE);
        return wxID_OK;
    }

private:
    wxString path;
};

// A part of the state by the trace's name for it: r3, q, mem[0010], ...
unsigned Part(const MachineState& state, const std::string& name)
{
    if (name == "q") return state.q;
    if (name == "mar") return state.mar;
    if (name == "ir") return state.ir;
    if (name == "uflag") return state.uflag;
    if (name == "mflag") return state.mflag;
    if (name == "counter") return state.counter;
    // The four characters after "mem[" are the hexadecimal address: mem[0010] is word 16.
    if (name.rfind("mem[", 0) == 0) return state.memory[std::stoul(name.substr(4, 4), nullptr, 16)];
    // Whatever was not matched above is taken for a register with a decimal number, so r12 is
    // register 12. A new kind of part in the trace needs its own line before this one, or
    // std::stoul throws on its name or a wrong register is read.
    return state.registers[std::stoul(name.substr(1))];
}

// Adds the tool bar to the run window's fixture: finding it, clicking a tool as a user would, and
// waiting for the enabled states.
class RunCommandsTest : public RunWindowTest {
protected:
    // Looked up at each call and not kept, since some tests close the frame and open another.
    wxToolBar* Tools() const { return wxDynamicCast(wxWindow::FindWindowByName("toolbar", frame), wxToolBar); }

    // Clicks the tool with the mouse, at the middle of its button as the
    // toolkit placed it.
    void ClickTool(int id)
    {
        wxToolBar* tools = Tools();
        // The toolkit's bar sits in an event box of the window's.
        GtkWidget* bar = gtk_bin_get_child(GTK_BIN(tools->GetHandle()));
        // An ASSERT in a helper leaves only the helper; the test that called it goes on, and its
        // next wait then fails as well.
        ASSERT_TRUE(GTK_IS_TOOLBAR(bar));
        GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), tools->GetToolPos(id));
        ASSERT_TRUE(item) << "tool " << id << " not on the bar";
        GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(item));
        int x = 0, y = 0, left = 0, upper = 0;
        // The button's corner is first found relative to its top-level window, then that window's
        // place on the screen is added, because the simulated mouse works in screen coordinates.
        ASSERT_TRUE(gtk_widget_translate_coordinates(GTK_WIDGET(item), top, 0, 0, &x, &y));
        gdk_window_get_origin(gtk_widget_get_window(top), &left, &upper);
        GtkAllocation size;
        gtk_widget_get_allocation(GTK_WIDGET(item), &size);
        wxUIActionSimulator mouse;
        // The middle of the button: with the window at 100, the button at 40 within it and 30
        // wide, the pointer goes to 155.
        mouse.MouseMove(left + x + size.width / 2, upper + y + size.height / 2);
        // Lets the toolkit notice the pointer over the button before the press arrives.
        PumpEvents(20);
        mouse.MouseClick();
        PumpEvents(20);
    }

    // The tools as the bar shows them now, after the window's update pass.
    bool ToolsEnabledAre(const std::vector<std::pair<int, bool>>& expected)
    {
        // The tools are brought up to date some time after the state changes, so the whole list is
        // tried again until every tool in it agrees at the same moment. Tools not listed are not
        // looked at.
        return WaitFor([&] {
            for (const auto& [id, enabled] : expected)
                if (Tools()->GetToolEnabled(id) != enabled)
                    return false;
            return true;
        });
    }
};

} // namespace

// Three checks on each example: going forward against the trace of the command-line tool, going
// back against the states saved on the way, and Stop against the start reached by stepping back.
TEST_F(RunCommandsTest, SteppingFollowsTheTraceAndSteppingBackReturnsToEachStateAndTheStart)
{
    for (const char* example : {"multiply", "subroutine", "fetch", "conditions"}) {
        SCOPED_TRACE(example);
        const std::string source = std::string(TEST_SOURCE_DIR) + "/examples/" + example + ".src";
        // The limit of 40 cycles keeps the trace finite for an example that never halts.
        const std::vector<TraceLine> trace = Trace(source, 40);
        ASSERT_FALSE(trace.empty());
        Open(source);

        // Entry i is the state after i + 1 cycles, so the state at cycle n is found at n - 1.
        std::vector<MachineState> states;
        for (std::size_t i = 0; i < trace.size(); ++i) {
            // Before the first step of an example there is no machine of its own to look at. The
            // start is checked further down, once stepping back has reached cycle 0.
            if (i > 0) {
                // The trace names the microinstruction each cycle ran, which is the one the
                // program counter points to before the step.
                EXPECT_EQ(machine()->State().pc, trace[i].address) << "before step " << i + 1;
                EXPECT_EQ(run().CurrentLine(), trace[i].line - 1) << "before step " << i + 1;
            }
            Key(WXK_F11);
            ASSERT_TRUE(WaitFor([&] { return AtCycle(i + 1); })) << "step " << i + 1;
            for (const auto& [name, value] : trace[i].changes)
                EXPECT_EQ(Part(machine()->State(), name), value) << name << " at step " << i + 1;
            states.push_back(machine()->State());
        }
        // Counts from one less than the trace's length down to 1: with three entries, i is 2 and
        // then 1. Cycle 0 has no saved state and is handled after the loop.
        for (std::size_t i = trace.size(); i-- > 1;) {
            Key(WXK_F7);
            ASSERT_TRUE(WaitFor([&] { return AtCycle(i); })) << "back to " << i;
            EXPECT_TRUE(machine()->State() == states[i - 1]) << "back to cycle " << i;
            // At cycle i the next microinstruction is the one in trace entry i, so the marked line
            // must be back there too.
            EXPECT_EQ(run().CurrentLine(), trace[i].line - 1);
        }
        Key(WXK_F7);
        ASSERT_TRUE(WaitFor([&] { return AtCycle(0); }));
        // A copy, because the machine itself moves on with the next step and the comparison after
        // Stop needs the old values.
        const MachineState start = machine()->State();
        EXPECT_EQ(start.pc, trace[0].address);
        EXPECT_EQ(run().CurrentLine(), trace[0].line - 1);

        // Stop goes back to the start, the same state the way back reached.
        Key(WXK_F11);
        ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }));
        Key(WXK_F5, wxMOD_SHIFT);
        ASSERT_TRUE(WaitFor([&] { return AtCycle(0); }));
        EXPECT_TRUE(machine()->State() == start);
        EXPECT_FALSE(editor()->GetModify()) << "running never saves nor changes the text";
    }
}

TEST_F(RunCommandsTest, TextWithErrorsIsListedAndNothingRuns)
{
    // r64 is just past the last register; r63 in the mended text is the highest one accepted.
    SetText("program p\nr1 = r64;\nhalt\nend\n");
    Key(WXK_F5);
    // No session will appear to wait for, so the end of the assembly is the sign that the outcome
    // is known.
    ASSERT_TRUE(WaitFor([&] { return !run().IsAssembling(); }, 5000));
    EXPECT_EQ(run().GetSession(), nullptr);
    ASSERT_GT(frame->GetErrorList()->GetItemCount(), 0);
    EXPECT_EQ(frame->GetErrorList()->FirstErrorLine(), 2);
    EXPECT_TRUE(editor()->MarkerGet(1) & (1 << ERROR_MARKER));
    EXPECT_EQ(Status(), "The program has errors: nothing runs until they are mended");

    // Mended, it runs; the list empties.
    editor()->SetText("program p\nr1 = r63;\nhalt\nend\n");
    Key(WXK_F5);
    // The assignment and the halt take one cycle each, and the halt is the second
    // microinstruction, at address 1.
    ASSERT_TRUE(WaitFor([&] { return machine() != nullptr && machine()->Cycles() == 2; }, 5000));
    EXPECT_EQ(frame->GetErrorList()->GetItemCount(), 0);
    EXPECT_EQ(Status(), "Halted by the halt bit at 0001 (line 3) after 2 cycles");
}

TEST_F(RunCommandsTest, AnEditMakesTheRunStaleAndTheNextCommandStartsAfresh)
{
    SetText("program p\nr1 = r1 + 1;\nr1 = r1 + 1;\nhalt\nend\n");
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }, 5000));
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    EXPECT_EQ(machine()->State().registers[1], 2);
    EXPECT_EQ(run().CurrentLine(), 3);

    // One more increment typed at the top.
    editor()->GotoLine(1);
    // Typed as keys, so that the edit takes the way a user's edit takes to make the run stale.
    wxUIActionSimulator().Text("r1 = r1 + 1; ");
    PumpEvents();
    EXPECT_TRUE(run().IsStale());
    EXPECT_EQ(run().CurrentLine(), -1) << "the mark of a program that is no longer the text goes";
    EXPECT_EQ(Status(), "The text changed: the next Run command starts the program afresh");

    Key(WXK_F5);
    // The old session may still be there, stopped at cycle 2, while the new text is being
    // assembled. Waiting for a machine that is not stale and has run three additions and the halt,
    // 4 cycles, rules it out.
    ASSERT_TRUE(WaitFor([&] { return machine() && !run().IsStale() && machine()->Cycles() == 4; }, 5000));
    EXPECT_EQ(machine()->State().registers[1], 3) << "the text as it is now, from the start";
}

// The jump itself is valid and takes the second cycle; the fault comes at its target, decimal 20,
// shown as 0014. The failed fetch adds no cycle.
TEST_F(RunCommandsTest, FaultStopsBeforeTheFaultingMicroinstructionAndSaysWhy)
{
    SetText("program p\nr1 = 5;\njump(20)\nend\n");
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return machine() && machine()->Cycles() == 2; }, 5000));
    EXPECT_EQ(Status(), "Fault at 0014: no microinstruction is assembled at this address");
    EXPECT_EQ(machine()->State().registers[1], 5);
    EXPECT_EQ(run().CurrentLine(), -1) << "no statement at an empty address";
    // Going on faults again, in the same place.
    Key(WXK_F5);
    // The right outcome is that nothing changes, so there is no condition to wait for, only time
    // to give.
    PumpEvents(100);
    EXPECT_EQ(machine()->Cycles(), 2u);
}

TEST_F(RunCommandsTest, ARunThatNeverHaltsIsPausedStoppedAndEndsAtTheCycleLimit)
{
    // After the first cycle the program stays at address 1, jumping to itself, so a pause at any
    // later moment has the same place to report.
    SetText("program p\nr2 = 1;\nagain: r1 = r1 + r2, jump(again)\nend\n");
    // Far more than a test waits for.
    run().SetCycleLimit(1'000'000'000'000ull);
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return run().IsRunning(); }, 5000));
    EXPECT_TRUE(Status().StartsWith("Running...")) << Status();
    // The window answers while it runs: the text takes a key.
    wxUIActionSimulator().Char(WXK_END);
    PumpEvents(20);
    Key(WXK_F6);
    // The wait is kept short on purpose: how fast Pause answers is what is tested, not only that
    // it does.
    ASSERT_TRUE(WaitFor([&] { return machine() != nullptr; }, 200)) << "Pause answers at once";
    EXPECT_TRUE(Status().StartsWith("Paused before 0001 (line 3) after ")) << Status();
    const std::uint64_t paused = machine()->Cycles();
    EXPECT_GT(paused, 0u);

    // Continue, then Stop during the run: back to the start.
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return run().IsRunning(); }));
    Key(WXK_F5, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(0); }, 200)) << "Stop answers at once";
    // Stop gives back the starting state, registers included, and not just the first address.
    EXPECT_EQ(machine()->State().registers[1], 0);
    EXPECT_EQ(Status(), "Back at the start");

    // Left alone, it ends at the cycle limit, which the next start takes.
    run().SetCycleLimit(10'000'000);
    // The added blank makes the run stale. Without it F5 would go on with the present session, and
    // the new limit is taken only when a program starts.
    editor()->AppendText(" ");
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(10'000'000); }, 20000));
    EXPECT_EQ(Status(), "Stopped at the cycle limit (10000000 cycles) before 0001 (line 3)");
    // The first cycle sets r2, which leaves 9,999,999 additions of 1. The register holds 16 bits,
    // so it ends at 9,999,999 modulo 65536, which is 38527.
    EXPECT_EQ(machine()->State().registers[1], (10'000'000u - 1) & 0xFFFF);
}

TEST_F(RunCommandsTest, BreakpointsFollowTheirLinesAndOneOnALineWithoutCodeStopsAtTheNext)
{
    SetText("program p\nr1 = r1 + 1;\n{ a comment }\nr2 = r1;\nr3 = r2;\nhalt\nend\n");
    // F9 on the comment's line, a click in the margin on "r3 = r2".
    editor()->GotoLine(2);
    Key(WXK_F9);
    const wxPoint margin(editor()->GetMarginWidth(0) + editor()->GetMarginWidth(1) / 2,
                         editor()->PointFromPosition(editor()->PositionFromLine(4)).y
                             + editor()->TextHeight(4) / 2);
    wxUIActionSimulator mouse;
    mouse.MouseMove(editor()->ClientToScreen(margin));
    mouse.MouseClick();
    PumpEvents();
    EXPECT_EQ(run().BreakpointLines(), (std::vector<int>{2, 4}));

    // A line typed above both moves them down with their lines.
    editor()->GotoPos(editor()->PositionFromLine(1));
    Key(WXK_RETURN);
    EXPECT_EQ(run().BreakpointLines(), (std::vector<int>{3, 5}));

    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return machine() && machine()->Cycles() == 1; }, 5000));
    EXPECT_EQ(run().CurrentLine(), 4) << "the comment's breakpoint stops before the next statement";
    EXPECT_EQ(Status(), "Stopped at the breakpoint before 0001 (line 5) after 1 cycles");
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    EXPECT_EQ(run().CurrentLine(), 5);
    Key(WXK_F5);
    // From the stop before "r3 = r2" two statements are left, that one and the halt, so cycle 2
    // becomes cycle 4.
    ASSERT_TRUE(WaitFor([&] { return AtCycle(4); }));
    EXPECT_TRUE(Status().StartsWith("Halted by the halt bit")) << Status();

    // Run Back goes to the previous stop, and the one before.
    Key(WXK_F7, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    Key(WXK_F7, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }));

    // F9 again takes a breakpoint away.
    editor()->GotoLine(3);
    Key(WXK_F9);
    EXPECT_EQ(run().BreakpointLines(), (std::vector<int>{5}));
}

TEST_F(RunCommandsTest, StepOverRunsACallWholeAndStepOutLeavesTheSubroutine)
{
    SetText("program p\nmain: call(sub);\nhalt;\nsub: r1 = r1 + 1;\nr1 = r1 + 1;\nret\nend\n");
    // Step Out has nothing to leave at the start, Step Back nothing to undo.
    Key(WXK_F8);
    // The call, two additions and ret make 4 cycles in one command, which ends at the halt after
    // the call.
    ASSERT_TRUE(WaitFor([&] { return machine() && machine()->Cycles() == 4; }, 5000));
    EXPECT_EQ(run().CurrentLine(), 2);
    EXPECT_EQ(machine()->State().registers[1], 2);

    Key(WXK_F5, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(0); }));
    Key(WXK_F11, wxMOD_SHIFT);
    // A disabled command gives no sign to wait for, so a moment passes before the count is seen to
    // be still 0.
    PumpEvents(50);
    EXPECT_EQ(machine()->Cycles(), 0u) << "Step Out is disabled outside a subroutine";
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }));
    EXPECT_EQ(run().CurrentLine(), 3);
    Key(WXK_F11, wxMOD_SHIFT);
    // One step has entered the subroutine at cycle 1; leaving it runs both additions and the ret,
    // three more cycles.
    ASSERT_TRUE(WaitFor([&] { return AtCycle(4); }));
    EXPECT_EQ(run().CurrentLine(), 2);

    // Run to Cursor: the caret on the subroutine's second statement.
    Key(WXK_F5, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(0); }));
    editor()->GotoLine(4);
    Key(WXK_F10, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    EXPECT_EQ(run().CurrentLine(), 4);
    EXPECT_TRUE(Status().StartsWith("Stopped before 0003 (line 5)")) << Status();
}

// A stop far below the lines in view, made while the pane beside the error
// list first comes in and takes height from the text, is scrolled into view,
// and the status bar tells the caret's new place; a halted machine shows
// the statement whose halt bit stopped it, as there is none after it.
TEST_F(RunCommandsTest, AStopBelowTheLinesInViewIsScrolledIntoView)
{
    std::string text = "program p\n";
    for (int i = 0; i < 120; ++i)
        text += "r1 = r1 + 1;\n";
    text += "halt\nend\n";
    SetText(text.c_str());
    editor()->GotoLine(120);
    Key(WXK_F9);
    // Back to the top, so that the stop lies outside the lines in view and something really has to
    // scroll.
    editor()->GotoPos(0);
    PumpEvents();
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(119); }, 5000));
    // The pane's layout and the scrolling may follow the stop, so events are handled before
    // positions are read.
    PumpEvents(100);
    const int line = run().CurrentLine();
    ASSERT_EQ(line, 120);
    EXPECT_GE(line, editor()->GetFirstVisibleLine());
    EXPECT_LT(line, editor()->GetFirstVisibleLine() + editor()->LinesOnScreen());
    // The caret's field counts lines from 0, unlike the messages about a run in the first field.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "Line 120, Column 0");

    Open(std::string(TEST_SOURCE_DIR) + "/examples/multiply.src");
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(82); }, 5000));
    PumpEvents(100);
    EXPECT_EQ(run().CurrentLine(), 17);
    EXPECT_GE(17, editor()->GetFirstVisibleLine());
    EXPECT_LT(17, editor()->GetFirstVisibleLine() + editor()->LinesOnScreen());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "Line 17, Column 0");
}

TEST_F(RunCommandsTest, SeveralStatementsOnALinePutTheCaretOnTheNextOne)
{
    // Three statements share a line, so the line number can't show which one is next. The caret's
    // column has to.
    SetText("program p\nr1 = 1; r2 = 2; r3 = 3;\nhalt\nend\n");
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }, 5000));
    EXPECT_EQ(run().CurrentLine(), 1);
    const int start = editor()->PositionFromLine(1);
    EXPECT_EQ(editor()->GetCurrentPos() - start, 7) << "after the first ;";
    // Asked for again on each try below, because the panel may follow the caret later than the
    // stop and may show no entry at first. Address 1 is the second statement.
    const ListingEntry* shown = frame->GetMicroinstructionPanel()->GetShownEntry();
    ASSERT_TRUE(WaitFor([&] {
        shown = frame->GetMicroinstructionPanel()->GetShownEntry();
        return shown && shown->address == 1;
    }));
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    // The second statement ends after a blank and seven more characters: 7 + 1 + 7 = 15.
    EXPECT_EQ(editor()->GetCurrentPos() - start, 15);
}

TEST_F(RunCommandsTest, InSpanishTheMenuAndTheStopsAreTranslatedAndFitTheStatusBar)
{
    // Every item of the menu has a letter of its own, in either language.
    auto mnemonicsDiffer = [&](const wxString& title) {
        wxMenuBar* menus = frame->GetMenuBar();
        const int index = menus->FindMenu(title);
        // This ASSERT leaves only the lambda, so the test itself goes on after a failure here.
        ASSERT_NE(index, wxNOT_FOUND) << title;
        std::set<wxChar> mnemonics;
        for (wxMenuItem* item : menus->GetMenu(index)->GetMenuItems()) {
            if (item->IsSeparator())
                continue;
            const wxString label = item->GetItemLabel();
            // The letter after the ampersand is the item's mnemonic. Separators have no label and
            // were skipped above.
            const int amp = label.Find('&');
            ASSERT_NE(amp, wxNOT_FOUND) << label;
            // The insertion fails if the letter is there already. Lower case is used so that S and
            // s count as the same key.
            EXPECT_TRUE(mnemonics.insert(wxTolower(label[amp + 1])).second) << "mnemonic given twice: " << label;
        }
    };
    mnemonicsDiffer("Run");
    // The first window was made with English texts, so it is closed and a new one opened under the
    // Spanish locale, which then needs the assembler's path again.
    CloseMainFrame(frame);
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    frame = OpenMainFrame();
    frame->SetAssemblerProgram(TARNIC_PATH);
    mnemonicsDiffer(wxString::FromUTF8("Ejecutar"));

    editor()->SetFocus();
    SetText("program p\n{ a long way down }\nldcount(3);\nagain: r1 = r1 + r2, loop(again);\nhalt\nend\n");
    Key(WXK_F5);
    // ldcount takes one cycle, the loop line runs four times for a count of 3, and the halt takes
    // one: 1 + 4 + 1 = 6.
    ASSERT_TRUE(WaitFor([&] { return machine() && machine()->Cycles() == 6; }, 5000));
    EXPECT_EQ(Status(), wxString::FromUTF8("Parado por el bit de parada en 0002 (línea 5) tras 6 ciclos"));
    wxRect field;
    ASSERT_TRUE(frame->GetStatusBar()->GetFieldRect(0, field));
    // Measured in the status bar's own font against the width of its first field, since a
    // translation can be longer than the English text.
    EXPECT_LE(frame->GetStatusBar()->GetTextExtent(Status()).x, field.width);
    // The edit brings up the message about the changed text, another translation that has to fit
    // the same field.
    editor()->AppendText(" ");
    PumpEvents();
    EXPECT_LE(frame->GetStatusBar()->GetTextExtent(Status()).x, field.width) << Status();
    CloseMainFrame(frame);
    // Leaves the fixture's pointer on an open window instead of the one just closed.
    frame = OpenMainFrame();
}

TEST_F(RunCommandsTest, SavedMachineStateIsTheObjectVessaRunPrintsForTheSameRun)
{
    const wxString folder = MakeTempFolder("kestrel-state");
    // One comparison: the example to open, the key that brings the machine to the wanted cycle,
    // and whether the command-line tool has to be told to stop there.
    struct Case {
        const char* example;
        int key;  // pressed `presses` times
        int presses;
        bool limited;  // the state of a run that long: --max-cycles
        bool restart;  // Stop first
    };
    // The order matters, because a case on the same example goes on from where the one before it
    // left the machine: the three steps back start from the halt of the first case.
    const Case cases[] = {
        {"multiply", WXK_F5, 1, false, false},   // halt
        {"multiply", WXK_F7, 3, true, false},    // stepped back
        {"fetch", WXK_F11, 5, true, false},      // with a memory image and a map
        {"fetch", WXK_F5, 1, false, true},       // never halts: the cycle limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        const std::string source = std::string(TEST_SOURCE_DIR) + "/examples/" + c.example + ".src";
        // Opened only when the example changes; opening it again would lose the session the next
        // case builds on.
        if (frame->GetFileName() != source)
            Open(source);
        // The fetch example stands at cycle 5 from the case before, so it is put back to the start
        // and then runs to the limit.
        if (c.restart) {
            Key(WXK_F5, wxMOD_SHIFT);
            ASSERT_TRUE(WaitFor([&] { return AtCycle(0); }));
        }
        for (int i = 0; i < c.presses; ++i) {
            // No session yet counts as cycle 0. Waiting for a different number, not a larger one,
            // serves the steps back as well as those forward.
            const std::uint64_t now = machine() ? machine()->Cycles() : 0;
            Key(c.key);
            ASSERT_TRUE(WaitFor([&] { return machine() && machine()->Cycles() != now; }, 10000));
        }
        const wxString path = folder + "/state.json";
        wxCommandEvent save(wxEVT_MENU, ID_RUN_SAVE_STATE);
        // The command opens a modal dialog and would wait for a user; the macro runs it and lets
        // ExpectSavePath answer.
        wxTEST_DIALOG(frame->ProcessWindowEvent(save), ExpectSavePath(path));
        // The limit makes the tool stop at the very cycle the window's machine is at. Without it
        // both sides run until a halt or their own default cycle limit, so those defaults must
        // agree.
        const std::string options = c.limited ? " --max-cycles " + std::to_string(machine()->Cycles()) : "";
        const std::string expected = CommandOutput(std::string(VESSA_RUN_PATH) + " --json" + options + " '" + source
                                            + "' 2>/dev/null");
        ASSERT_FALSE(expected.empty());
        // The files are compared byte for byte, so the layout of the JSON counts as well as its
        // values.
        EXPECT_EQ(ReadBytes(path), expected) << options;
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(RunCommandsTest, TheToolBarsRunButtonsAreEnabledAsTheMenuSaysAndActWhenClicked)
{
    SetText("program p\nr2 = 1;\nagain: r1 = r1 + r2, jump(again)\nend\n");
    // Before any run there is nothing to pause, stop, leave or undo, while the commands that can
    // start a program are enabled along with the breakpoint tool.
    ASSERT_TRUE(ToolsEnabledAre({{ID_RUN_CONTINUE, true}, {ID_RUN_PAUSE, false}, {ID_RUN_STOP, false},
                                 {ID_RUN_STEP, true}, {ID_RUN_STEP_OVER, true}, {ID_RUN_STEP_OUT, false},
                                 {ID_RUN_STEP_BACK, false}, {ID_RUN_TOGGLE_BREAKPOINT, true}}));
    ClickTool(ID_RUN_STEP);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }, 5000));
    EXPECT_TRUE(ToolsEnabledAre({{ID_RUN_STOP, true}, {ID_RUN_STEP_BACK, true}, {ID_RUN_PAUSE, false}}));
    ClickTool(ID_RUN_STEP_BACK);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(0); }));
    // At cycle 0 no step is left to undo, so the button goes off again.
    EXPECT_TRUE(ToolsEnabledAre({{ID_RUN_STEP_BACK, false}}));

    // The breakpoint tool marks the caret's line, and takes the mark away.
    editor()->GotoLine(2);
    ClickTool(ID_RUN_TOGGLE_BREAKPOINT);
    EXPECT_EQ(run().BreakpointLines(), std::vector<int>{2});
    ClickTool(ID_RUN_TOGGLE_BREAKPOINT);
    EXPECT_TRUE(run().BreakpointLines().empty());

    run().SetCycleLimit(1'000'000'000'000ull);
    // Makes the stopped run stale, so that Continue starts the program anew and takes the limit
    // just set.
    editor()->AppendText(" ");
    ClickTool(ID_RUN_CONTINUE);
    ASSERT_TRUE(WaitFor([&] { return run().IsRunning(); }, 5000));
    // While the program runs only Pause and Stop make sense; the commands that need a stopped
    // machine are off until one of them is used.
    EXPECT_TRUE(ToolsEnabledAre({{ID_RUN_CONTINUE, false}, {ID_RUN_PAUSE, true}, {ID_RUN_STOP, true},
                                 {ID_RUN_STEP, false}, {ID_RUN_STEP_BACK, false}}));
    ClickTool(ID_RUN_PAUSE);
    ASSERT_TRUE(WaitFor([&] { return machine() != nullptr; }));
    EXPECT_TRUE(Status().StartsWith("Paused before 0001")) << Status();
    EXPECT_TRUE(ToolsEnabledAre({{ID_RUN_CONTINUE, true}, {ID_RUN_PAUSE, false}, {ID_RUN_STEP_BACK, true}}));
    ClickTool(ID_RUN_STOP);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(0); }));
}

TEST_F(RunCommandsTest, TheTipsOfTheRunButtonsAreTranslated)
{
    // The English tips serve twice: as what the first window must show, and as what the Spanish
    // one must differ from.
    const std::vector<std::pair<int, wxString>> english = {
        {ID_RUN_CONTINUE, "Run / Continue (F5)"}, {ID_RUN_PAUSE, "Pause (F6)"},
        {ID_RUN_STOP, "Stop (Shift+F5)"},         {ID_RUN_STEP, "Step (F11)"},
        {ID_RUN_STEP_OVER, "Step Over (F8)"},     {ID_RUN_STEP_OUT, "Step Out (Shift+F11)"},
        {ID_RUN_STEP_BACK, "Step Back (F7)"},     {ID_RUN_TOGGLE_BREAKPOINT, "Toggle Breakpoint (F9)"}};
    for (const auto& [id, text] : english)
        EXPECT_EQ(Tools()->GetToolShortHelp(id), text);
    // The tips are read from a window made under the other locale, so the first window has to go
    // before the locale is set.
    CloseMainFrame(frame);
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    frame = OpenMainFrame();
    for (const auto& [id, text] : english) {
        const wxString tip = Tools()->GetToolShortHelp(id);
        EXPECT_FALSE(tip.empty());
        // A text missing from the catalog comes back in English, which is how a forgotten
        // translation shows.
        EXPECT_NE(tip, text) << "not translated";
        // The key stays as the menu shows it.
        EXPECT_EQ(tip.AfterLast('('), text.AfterLast('(')) << tip;
    }
    CloseMainFrame(frame);
    frame = OpenMainFrame();
}

// In this program r1 follows from the cycle count, so each picture can be checked for itself: a
// count from one moment and a register from another would disagree.
TEST_F(RunCommandsTest, WhileARunGoesOnTheViewsFollowAFewTimesASecondWithACoherentCopy)
{
    SetText("program p\nr2 = 1;\nagain: r1 = r1 + r2, jump(again)\nend\n");
    run().SetCycleLimit(1'000'000'000'000ull);
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return run().IsRunning(); }, 5000));
    MachineView* view = frame->GetMachineView();
    wxStaticText* cycles = nullptr;
    // The label has no name to find it by, so the view's direct children are searched and the last
    // static text among them is taken.
    for (wxWindow* child : view->GetChildren())
        if (wxStaticText* text = wxDynamicCast(child, wxStaticText))
            cycles = text;
    ASSERT_TRUE(cycles);

    // Watched for two seconds: each new picture of the run is counted.
    std::set<wxString> shown;
    wxStopWatch clock;
    while (clock.Time() < 2000) {
        PumpEvents(5);
        const wxString label = cycles->GetLabel();
        // Passes over labels that show no count and those already seen, so only a new picture is
        // checked and counted.
        if (!label.StartsWith("Cycles: ") || !shown.insert(label).second)
            continue;
        unsigned long long count = 0;
        // The number starts after the eight characters of "Cycles: ".
        ASSERT_TRUE(label.Mid(8).ToULongLong(&count)) << label;
        // The copy is one state: r1 counts every cycle after the first.
        EXPECT_EQ(view->ValueText(1), MachineView::WordText(static_cast<unsigned>(count - 1) & 0xFFFF, false))
            << "at cycle " << count;
        EXPECT_TRUE(Status().StartsWith("Running... cycle ")) << Status();
    }
    EXPECT_TRUE(run().IsRunning());
    // Ten pictures in two seconds is a modest floor for a busy computer. At 20 a second two
    // seconds give 40, and one more may be there from the start.
    EXPECT_GE(shown.size(), 10u) << "the views follow the run";
    EXPECT_LE(shown.size(), 41u) << "at most 20 times a second";
    Key(WXK_F6);
    ASSERT_TRUE(WaitFor([&] { return machine() != nullptr; }));
    // The last picture drawn during the run may be older than the stop, so the label must be
    // brought up to the exact cycle.
    EXPECT_EQ(cycles->GetLabel(), wxString::Format("Cycles: %llu", static_cast<unsigned long long>(machine()->Cycles())))
        << "fully shown once stopped";
    EXPECT_EQ(view->ValueText(1), MachineView::WordText(machine()->State().registers[1], false));
}
