// The history list beside the machine, in the real window with the real
// tarnic: its rows are vessa-run's trace, a row chosen by the keyboard or a
// double click takes the machine to the very state stepping reached, an
// edit or a new command cuts off what lay ahead, and a run longer than the
// journal keeps only what the journal leads back to.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "debug/historyview.h"
#include "debug/machineview.h"
#include "debug/runcommands.h"
#include "editing/stc.h"
#include "guitest.h"
#include "runwindowtest.h"
#include "machine.h"
#include "spanishlocale.h"
#include "window/mainframe.h"

namespace {

// One line of vessa-run --trace: cycle, address, line, and the changes as
// the list writes them, items a blank apart.
struct TraceRow {
    std::string cycle, address, line, changes;
};

std::vector<TraceRow> Trace(const std::string& source, int cycles)
{
    const std::string command = std::string(VESSA_RUN_PATH) + " --trace --max-cycles " + std::to_string(cycles)
        + " '" + source + "' 2>/dev/null";
    std::vector<TraceRow> rows;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return rows;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::istringstream in(buffer);
        TraceRow row;
        if (!(in >> row.cycle >> row.address >> row.line) || row.address.size() != 4)
            break;  // the summary after the trace
        if (row.line == "-")
            row.line.clear();
        std::string item;
        while (in >> item)
            row.changes += (row.changes.empty() ? "" : " ") + item;
        rows.push_back(row);
    }
    pclose(pipe);
    return rows;
}

class HistoryViewTest : public RunWindowTest {
protected:
    HistoryView* history() const { return frame->GetHistoryView(); }
    // Steps count times by F11, answering the state after each, the start first.
    std::vector<MachineState> StepAndKeep(int count)
    {
        std::vector<MachineState> states;
        Key(WXK_F11);
        EXPECT_TRUE(WaitFor([&] { return AtCycle(1); }, 5000));
        // Stop: back at the start.
        Key(WXK_F5, wxMOD_SHIFT);
        EXPECT_TRUE(WaitFor([&] { return AtCycle(0); }));
        states.push_back(machine()->State());
        for (int i = 1; i <= count; ++i) {
            Key(WXK_F11);
            EXPECT_TRUE(WaitFor([&] { return AtCycle(i); })) << "step " << i;
            states.push_back(machine()->State());
        }
        return states;
    }
    // Chooses the row of cycle as a user does: the list's row brought into
    // focus, then Enter.
    void Choose(std::uint64_t cycle)
    {
        const long item = history()->ItemOf(cycle);
        history()->SetFocus();
        history()->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        history()->EnsureVisible(item);
        PumpEvents();
        Key(WXK_RETURN);
    }
    std::vector<std::string> RowTexts() const
    {
        std::vector<std::string> texts;
        for (long item = 0; item < history()->GetItemCount(); ++item) {
            std::string text;
            for (int column = 0; column < history()->GetColumnCount(); ++column)
                text += history()->GetItemText(item, column).ToStdString() + "|";
            texts.push_back(text);
        }
        return texts;
    }

};

} // namespace

TEST_F(HistoryViewTest, RowsAreTheTraceOfEachExampleNewestLast)
{
    for (const char* example : {"multiply", "subroutine", "fetch", "conditions"}) {
        SCOPED_TRACE(example);
        const std::string source = std::string(TEST_SOURCE_DIR) + "/examples/" + example + ".src";
        const std::vector<TraceRow> trace = Trace(source, 60);
        ASSERT_FALSE(trace.empty());
        frame->OpenStartupFile(source);
        PumpEvents();
        run().SetCycleLimit(60);
        Key(WXK_F5);
        ASSERT_TRUE(WaitFor([&] { return machine() && machine()->Cycles() == trace.size(); }, 5000));
        PumpEvents();
        EXPECT_TRUE(history()->IsShownOnScreen()) << "beside the machine at a stop";

        ASSERT_EQ(history()->GetItemCount(), static_cast<int>(trace.size()) + 1);
        EXPECT_EQ(history()->GetItemText(0, HistoryView::COL_CYCLE), "0");
        EXPECT_EQ(history()->GetItemText(0, HistoryView::COL_CHANGES), "The start");
        for (std::size_t i = 0; i < trace.size(); ++i) {
            const long item = static_cast<long>(i) + 1;
            EXPECT_EQ(history()->GetItemText(item, HistoryView::COL_CYCLE), trace[i].cycle);
            EXPECT_EQ(history()->GetItemText(item, HistoryView::COL_ADDRESS), trace[i].address) << "cycle " << i + 1;
            EXPECT_EQ(history()->GetItemText(item, HistoryView::COL_LINE), trace[i].line) << "cycle " << i + 1;
            EXPECT_EQ(history()->GetItemText(item, HistoryView::COL_CHANGES), trace[i].changes) << "cycle " << i + 1;
        }
        EXPECT_EQ(history()->CurrentItem(), static_cast<long>(trace.size()));
        EXPECT_EQ(history()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), history()->CurrentItem())
            << "the machine's row is the one in sight";
    }
}

TEST_F(HistoryViewTest, ChoosingARowGoesBackAndForwardToTheStatesSteppingReached)
{
    frame->OpenStartupFile(std::string(TEST_SOURCE_DIR) + "/examples/subroutine.src");
    PumpEvents();
    const int steps = 14;
    const std::vector<MachineState> states = StepAndKeep(steps);
    ASSERT_EQ(states.size(), static_cast<std::size_t>(steps) + 1);
    const std::vector<std::string> rows = RowTexts();
    ASSERT_EQ(rows.size(), states.size());

    struct Case {
        std::uint64_t cycle;
        const char* status;
    };
    // Back, forward again past a call and its return, to the start, to the end.
    for (const Case& c : {Case{5, "Stepped back to cycle 5"}, Case{11, "Went forward again to cycle 11"},
                          Case{2, "Stepped back to cycle 2"}, Case{0, "Stepped back to cycle 0"},
                          Case{14, "Went forward again to cycle 14"}}) {
        SCOPED_TRACE(c.cycle);
        Choose(c.cycle);
        ASSERT_TRUE(WaitFor([&] { return AtCycle(c.cycle); }));
        EXPECT_TRUE(machine()->State() == states[c.cycle]);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(history()->CurrentItem(), history()->ItemOf(c.cycle));
        EXPECT_EQ(RowTexts(), rows) << "the rows ahead stay as they were";
    }

    // A double click on a row does the same.
    history()->EnsureVisible(history()->ItemOf(7));
    PumpEvents();
    const wxRect row = [&] {
        wxRect rect;
        history()->GetItemRect(history()->ItemOf(7), rect);
        return rect;
    }();
    wxUIActionSimulator mouse;
    mouse.MouseMove(history()->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
    PumpEvents();
    mouse.MouseDblClick();
    ASSERT_TRUE(WaitFor([&] { return AtCycle(7); }));
    EXPECT_TRUE(machine()->State() == states[7]);

    // Step Back keeps what lies ahead too; the row chosen again goes there.
    editor()->SetFocus();
    Key(WXK_F7);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(6); }));
    EXPECT_EQ(RowTexts(), rows);
    Choose(9);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(9); }));
    EXPECT_TRUE(machine()->State() == states[9]);
}

TEST_F(HistoryViewTest, ANewCommandOrAnEditCutsOffWhatLayAhead)
{
    SetText("program p\nr1 = r1 + 1;\nr1 = r1 + 1;\nr1 = r1 + 1;\nr1 = r1 + 1;\nr1 = r1 + 1;\nhalt\nend\n");
    StepAndKeep(5);
    Choose(2);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    EXPECT_EQ(history()->GetItemCount(), 6);

    // A step is a new command: the future is its own.
    editor()->SetFocus();
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(3); }));
    EXPECT_EQ(history()->GetItemCount(), 4);
    EXPECT_EQ(history()->CurrentItem(), 3);

    // Back to 1, and r1 typed over: nothing before or after the edit is
    // history any more.
    Choose(1);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(1); }));
    wxGrid* grid = frame->GetMachineView()->GetGrid();
    grid->SetFocus();
    grid->SetGridCursor(1, 0);
    grid->MakeCellVisible(1, 0);
    PumpEvents();
    wxUIActionSimulator keys;
    keys.Text("40");
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return machine()->State().registers[1] == 0x40; }));
    PumpEvents();
    ASSERT_EQ(history()->GetItemCount(), 1);
    EXPECT_EQ(history()->GetItemText(0, HistoryView::COL_CYCLE), "1");
    EXPECT_EQ(history()->GetItemText(0, HistoryView::COL_CHANGES), "Older cycles are no longer kept");
    Choose(1);  // the row of the machine itself: nothing to do
    PumpEvents(100);
    EXPECT_TRUE(AtCycle(1));

    // The run from the edit is the history now.
    editor()->SetFocus();
    Key(WXK_F11);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    ASSERT_EQ(history()->GetItemCount(), 2);
    EXPECT_EQ(history()->GetItemText(1, HistoryView::COL_CHANGES), "r1=0041");

    // The text edited: the rows are another program's, and lead nowhere.
    editor()->SetFocus();
    editor()->GotoLine(1);
    wxUIActionSimulator().Text("r3 = 1; ");
    PumpEvents();
    ASSERT_TRUE(run().IsStale());
    Choose(1);
    PumpEvents(100);
    EXPECT_TRUE(AtCycle(2));
    EXPECT_EQ(Status(), "The text changed: the next Run command starts the program afresh");
}

TEST_F(HistoryViewTest, ARunLongerThanTheJournalListsOnlyWhatItLeadsBackTo)
{
    // r1 counts the cycles, so that every row can be told from its number.
    SetText("program p\nr2 = 1;\nagain: r1 = r1 + r2, jump(again)\nend\n");
    const std::uint64_t cycles = RunSession::kJournalSteps + 500'000;
    run().SetCycleLimit(cycles);
    Key(WXK_F5);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(cycles); }, 30000)) << Status() << " " << (machine() ? machine()->Cycles() : 0);
    PumpEvents();

    const std::uint64_t earliest = cycles - RunSession::kJournalSteps;
    ASSERT_EQ(history()->GetItemCount(), static_cast<long>(RunSession::kJournalSteps) + 1);
    EXPECT_EQ(history()->GetItemText(0, HistoryView::COL_CYCLE), wxString::Format("%llu", (unsigned long long)earliest));
    EXPECT_EQ(history()->GetItemText(0, HistoryView::COL_CHANGES), "Older cycles are no longer kept");
    for (std::uint64_t cycle : {earliest + 1, earliest + 64, earliest + 65, cycles / 2, cycles - 1, cycles}) {
        SCOPED_TRACE(cycle);
        const long item = history()->ItemOf(cycle);
        EXPECT_EQ(history()->GetItemText(item, HistoryView::COL_CYCLE),
                  wxString::Format("%llu", (unsigned long long)cycle));
        EXPECT_EQ(history()->GetItemText(item, HistoryView::COL_CHANGES),
                  wxString::Format("r1=%04X -> 0001", static_cast<unsigned>((cycle - 1) & 0xFFFF)));
    }

    // The earliest row goes as far back as the journal does, and forward again.
    Choose(earliest);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(earliest); }, 10000));
    EXPECT_EQ(machine()->State().registers[1], (earliest - 1) & 0xFFFF);
    EXPECT_EQ(history()->GetItemCount(), static_cast<long>(RunSession::kJournalSteps) + 1);
    Choose(cycles - 3);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(cycles - 3); }, 10000));
    EXPECT_EQ(machine()->State().registers[1], (cycles - 4) & 0xFFFF);
}

TEST_F(HistoryViewTest, InSpanishTheColumnsAndRowsAreTranslated)
{
    CloseMainFrame(frame);
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    frame = OpenMainFrame();
    frame->SetAssemblerProgram(TARNIC_PATH);
    editor()->SetFocus();
    SetText("program p\nr1 = r1 + 1;\nr1 = r1 + 1;\nhalt\nend\n");
    StepAndKeep(2);
    std::vector<wxString> headings;
    for (int column = 0; column < history()->GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        history()->GetColumn(column, item);
        headings.push_back(item.GetText());
        EXPECT_LE(history()->GetTextExtent(item.GetText()).x, history()->GetColumnWidth(column)) << item.GetText();
    }
    EXPECT_EQ(headings, (std::vector<wxString>{"Ciclo", wxString::FromUTF8("Dirección"),
                                               wxString::FromUTF8("Línea"), "Cambios"}));
    EXPECT_EQ(history()->GetItemText(0, HistoryView::COL_CHANGES), "El inicio");
    Choose(0);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(0); }));
    EXPECT_EQ(Status(), "De vuelta al ciclo 0");
    Choose(2);
    ASSERT_TRUE(WaitFor([&] { return AtCycle(2); }));
    EXPECT_EQ(Status(), "De nuevo adelante, en el ciclo 2");
    CloseMainFrame(frame);
    frame = OpenMainFrame();
}
