// Run Tests in the real window: the file's cases run on the text as it
// stands and list what vessa-run --test reports for them; a failed case,
// activated, runs again and stops where it stopped with the machine in
// view; a missing or broken test file says what is wrong and where.
#include <gtest/gtest.h>

#include <cstdio>

#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "debug/machineview.h"
#include "debug/runcommands.h"
#include "debug/testcaselist.h"
#include "debug/testsession.h"
#include "editing/stc.h"
#include "guitest.h"
#include "runwindowtest.h"
#include "spanishlocale.h"
#include "statefield.h"
#include "testreport.h"
#include "window/mainframe.h"

namespace {

std::string Example(const char* name)
{
    return std::string(TEST_SOURCE_DIR) + "/examples/" + name;
}

// Cases for multiply.src that fail in each way a case can: a value, a
// bound on the cycles, a stop at the case's own breakpoint, a memory word;
// the first named in Latin-1, as an older editor saves it.
const char kPlantedMultiply[] =
    "case la multiplicaci\xf3n\n"
    "    set r1 = 7, r2 = 6\n"
    "    expect r3 = 42, stop = halt\n"
    "case wrong product\n"
    "    set r1 = 7, r2 = 6\n"
    "    expect r3 = 43, cycles <= 10\n"
    "case stops at its breakpoint\n"
    "    set r1 = 3, r2 = 5, break = 3\n"
    "    expect stop = halt, mem[0x10] = 1\n";

// A program that never halts, and a case that believes it does.
const char kLoop[] = "program spin\nr2 = 1;\nagain: r1 = r1 + r2, jump(again)\nend\n";
const char kLoopCases[] =
    "case ends at its cycle limit\n"
    "    set max-cycles = 1000\n"
    "    expect stop = halt, r1 = 5\n";

class TestCaseListTest : public RunWindowTest {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("kestrel-tests");
        RunWindowTest::SetUp();
    }
    void TearDown() override
    {
        RunWindowTest::TearDown();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    TestCaseList* list() const { return frame->GetTestCaseList(); }
    // The view beside the error list.
    wxWindow* Beside() const
    {
        wxSplitterWindow* splitter = wxDynamicCast(list()->GetParent(), wxSplitterWindow);
        return splitter && splitter->IsSplit() ? splitter->GetWindow2() : nullptr;
    }

    void Open(const std::string& path)
    {
        frame->OpenStartupFile(path);
        PumpEvents();
        editor()->SetFocus();
    }

    // Run Tests by its key, until the results are in.
    bool RunTests(int timeoutMs = 20000)
    {
        Key(WXK_F5, wxMOD_CONTROL);
        return WaitFor([&] { return !run().IsTesting(); }, timeoutMs);
    }

    const std::vector<CaseResult>& Results() const { return run().GetTests()->Results(); }

    // A copy of source in the test's folder with the test file beside it.
    std::string Planted(const char* name, const std::string& source, const char* cases)
    {
        const wxString path = folder + "/" + name;
        WriteBytes(path + ".src", source);
        WriteBytes(path + ".test", cases);
        return std::string((path + ".src").fn_str());
    }

    wxString folder;
};

} // namespace

TEST_F(TestCaseListTest, EachExampleAndPlantedFailuresListWhatVessaRunReports)
{
    std::vector<std::string> sources;
    for (const char* example : {"multiply", "subroutine", "fetch", "conditions"})
        sources.push_back(Example(example) + ".src");
    sources.push_back(Planted("multiply", ReadBytes(Example("multiply.src")), kPlantedMultiply));
    sources.push_back(Planted("loop", kLoop, kLoopCases));
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        Open(source);
        ASSERT_TRUE(RunTests());
        ASSERT_NE(run().GetTests(), nullptr) << Status();
        EXPECT_EQ(Beside(), list()) << "the list comes beside the error list";

        // The very report vessa-run writes, from the window's own runs.
        const std::string test = source.substr(0, source.size() - 4) + ".test";
        const std::string expected =
            CommandOutput(std::string(VESSA_RUN_PATH) + " --test '" + test + "' --json '" + source + "' 2>/dev/null");
        ASSERT_FALSE(expected.empty());
        const LoadedProgram program{run().GetTests()->GetStore(), source, true};
        EXPECT_EQ(TestReport(Results(), program).Json(), expected);

        // Each row as the report has it.
        ASSERT_EQ(list()->GetList()->GetItemCount(), static_cast<int>(Results().size()));
        for (std::size_t row = 0; row < Results().size(); ++row) {
            const CaseResult& result = Results()[row];
            EXPECT_EQ(list()->CellText(row, TestCaseList::COL_CASE), TestCaseList::FileText(result.testCase->name));
            EXPECT_EQ(list()->CellText(row, TestCaseList::COL_RESULT), result.Passed() ? "passed" : "failed");
            for (const Mismatch& mismatch : result.mismatches) {
                EXPECT_NE(list()->CellText(row, TestCaseList::COL_EXPECTED).Find(mismatch.expected), wxNOT_FOUND);
                EXPECT_NE(list()->CellText(row, TestCaseList::COL_ACTUAL).Find(mismatch.actual), wxNOT_FOUND);
            }
        }
    }
    // The planted failures, as a student reads them.
    EXPECT_EQ(list()->GetSummary(), "loop.test: 0 passed, 1 failed");
    EXPECT_EQ(list()->CellText(0, TestCaseList::COL_EXPECTED), "stop = halt; r1 = 0x0005 (5)");
    EXPECT_EQ(list()->CellText(0, TestCaseList::COL_ACTUAL), "stop = cycle-limit; r1 = 0x03E7 (999)");
    EXPECT_EQ(list()->CellText(0, TestCaseList::COL_STOPPED),
              "Stopped at the cycle limit (1000 cycles) before 0001 (line 3)");
    EXPECT_FALSE(editor()->GetModify()) << "running the tests never saves nor changes the text";
}

TEST_F(TestCaseListTest, AnActivatedFailedCaseStopsWhereItStoppedWithTheMachineInView)
{
    for (const auto& [name, cases] : {std::make_pair("multiply", kPlantedMultiply), std::make_pair("loop", kLoopCases)}) {
        const std::string text = std::string(name) == "loop" ? kLoop : ReadBytes(Example("multiply.src"));
        Open(Planted(name, text, cases));
        ASSERT_TRUE(RunTests());
        if (std::string(name) == "multiply") {
            EXPECT_EQ(list()->CellText(0, TestCaseList::COL_CASE), wxString::FromUTF8("la multiplicación"));
        }
        for (std::size_t row = 0; row < Results().size(); ++row) {
            if (Results()[row].Passed())
                continue;
            SCOPED_TRACE(Results()[row].testCase->name);
            if (Beside() != list()) {
                ASSERT_TRUE(RunTests());
            }
            const CaseResult result = Results()[row];
            // Chosen by the keyboard, as a student would.
            wxListCtrl* rows = list()->GetList();
            rows->SetFocus();
            rows->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            PumpEvents();
            Key(WXK_RETURN);
            ASSERT_TRUE(WaitFor([&] { return machine() && machine()->Cycles() > 0; }, 5000)) << Status();

            EXPECT_EQ(machine()->Cycles(), result.cycles);
            EXPECT_EQ(machine()->State().pc, result.pc);
            // Every value the case expected stands as the run left it.
            for (const Mismatch& mismatch : result.mismatches) {
                if (const auto field = StateField::Named(mismatch.what)) {
                    EXPECT_EQ(std::to_string(field->Get(machine()->State())), mismatch.actualJson) << mismatch.what;
                }
            }
            // A halted machine shows the statement that halted it.
            const unsigned marked = result.stop.kind == StopKind::halt ? result.stop.address : result.pc;
            const int line = run().GetSession()->GetStore().At(marked).firstLine;
            EXPECT_GT(line, 0);
            EXPECT_EQ(run().CurrentLine(), line - 1) << "the statement is marked";
            MachineView* view = frame->GetMachineView();
            EXPECT_EQ(Beside(), view->GetParent()) << "the machine comes into view, its history below it";
            EXPECT_TRUE(view->IsShownOnScreen());
            EXPECT_EQ(view->ValueText(MachineView::ROW_PC), wxString::Format("%03X", result.pc));
        }
    }
    // Stepping back from where the case stopped works as after any run.
    Key(WXK_F7);
    ASSERT_TRUE(WaitFor([&] { return machine() && machine()->Cycles() == 999; })) << Status();
}

TEST_F(TestCaseListTest, AMissingOrBrokenTestFileSaysSoWithItsLine)
{
    // Not saved yet: there is no file beside which to look.
    editor()->SetText("program p\nhalt\nend\n");
    ASSERT_TRUE(RunTests());
    EXPECT_EQ(Status(), "The program has no file yet: its test cases are read from NAME.test beside it");
    EXPECT_EQ(Beside(), list());

    struct Case {
        const char* cases;  // nullptr: no test file
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "There is no test file p.test beside the program"},
        {"# nothing yet\n", "The test file p.test holds no case (a case starts with \"case NAME\")"},
        {"case a\n  expect r3 = 1\n\ncase b\n  set r99 = 1\n",
         "The test file p.test, line 5: r99 cannot be set: r0-r63, q, mar, ir, uflag, mflag, counter, mem[ADDR], "
         "map[CODE], start, break or max-cycles"},
        {"case a\n  expect r3 <= 4\n", "The test file p.test, line 2: r3 can only be compared with =; <= and >= are "
                                       "for cycles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const wxString source = folder + "/p.src";
        WriteBytes(source, "program p\nhalt\nend\n");
        if (wxFileExists(folder + "/p.test"))
            wxRemoveFile(folder + "/p.test");
        if (c.cases)
            WriteBytes(folder + "/p.test", c.cases);
        Open(std::string(source.fn_str()));
        ASSERT_TRUE(RunTests());
        EXPECT_EQ(Status(), c.message);
        EXPECT_EQ(list()->GetSummary(), c.message);
        EXPECT_EQ(list()->GetList()->GetItemCount(), 0);
    }
    // A folder by that name is no test file, and nothing waits on it.
    wxRemoveFile(folder + "/p.test");
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/p.test"));
    ASSERT_TRUE(RunTests());
    EXPECT_EQ(Status(), "There is no test file p.test beside the program");
}

TEST_F(TestCaseListTest, TheWindowAnswersWhileTestsRunAndStopEndsThem)
{
    const char cases[] =
        "case first\n  set max-cycles = 10\n  expect r1 = 9\n"
        "case forever\n  set max-cycles = 1000000000000\n"
        "case never reached\n  expect r1 = 0\n";
    Open(Planted("loop", kLoop, cases));
    Key(WXK_F5, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return run().GetTests() && run().GetTests()->IsRunning(); }, 5000));
    EXPECT_EQ(Status(), "Running the tests of loop.test...");
    // The text takes a key meanwhile.
    Key(WXK_END, wxMOD_CONTROL);
    wxUIActionSimulator().Text("{x}");
    PumpEvents(20);
    EXPECT_TRUE(editor()->GetText().EndsWith("{x}"));
    Key(WXK_F5, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return !run().IsTesting(); }, 200)) << "Stop answers at once";
    EXPECT_EQ(Results().size(), 1u);
    EXPECT_TRUE(Results()[0].Passed());
    EXPECT_EQ(list()->GetSummary(), "loop.test: 1 passed, 0 failed (stopped before the last case)");
    EXPECT_EQ(Status(), "Tests stopped: 1 passed, 0 failed before the stop");

    // Closing the window during a run ends it too.
    Key(WXK_F5, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return run().GetTests() && run().GetTests()->IsRunning(); }, 5000));
    wxStopWatch clock;
    CloseMainFrame(frame);
    EXPECT_LT(clock.Time(), 1000);
    frame = OpenMainFrame();
}

TEST_F(TestCaseListTest, InSpanishTheListAndItsMessagesAreTranslated)
{
    CloseMainFrame(frame);
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    frame = OpenMainFrame();
    frame->SetAssemblerProgram(TARNIC_PATH);
    editor()->SetFocus();

    Open(Planted("loop", kLoop, "case a\n  expect stop = crashed\n"));
    ASSERT_TRUE(RunTests());
    EXPECT_EQ(Status(), wxString::FromUTF8("El fichero de pruebas loop.test, línea 2: stop = crashed: se necesita "
                                           "halt, break, cycle-limit, fault o interrupted"));
    Open(Planted("loop", kLoop, kLoopCases));
    ASSERT_TRUE(RunTests());
    EXPECT_EQ(list()->CellText(0, TestCaseList::COL_RESULT), "fallido");
    EXPECT_EQ(list()->CellText(0, TestCaseList::COL_STOPPED),
              wxString::FromUTF8("Detenido en el límite de ciclos (1000 ciclos) antes de 0001 (línea 3)"));
    EXPECT_EQ(list()->GetSummary(), "loop.test: 0 superados, 1 fallidos");
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    list()->GetList()->GetColumn(TestCaseList::COL_EXPECTED, column);
    EXPECT_EQ(column.GetText(), "Esperado");
    CloseMainFrame(frame);
    frame = OpenMainFrame();
}
