// The Run menu: runs the microprogram in the text on the machine, step by
// step, forward and back, with breakpoints. The program is the text as it
// stands, assembled in a private folder as checking while typing does it,
// never saved; with errors the error list shows them and nothing runs. An
// edit while stopped makes the loaded program stale: the next command
// starts afresh. Where the machine is shows in the text (an arrow and a
// line background) and, through the caret, in the microinstruction panel.
#ifndef KESTREL_RUNCOMMANDS_H
#define KESTREL_RUNCOMMANDS_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "check/checkrunner.h"
#include "debug/documentmachinesettings.h"
#include "debug/runsession.h"
#include "debug/statementmap.h"
#include "testcase.h"

class DocumentCodec;
class ErrorList;
class HistoryView;
class MachineView;
class Stc;
class TestCaseList;
class TestSession;
class wxCommandEvent;
class wxMenu;
class wxStyledTextEvent;
class wxUpdateUIEvent;
class wxWindow;

enum {
    ID_RUN_CONTINUE = 400,
    ID_RUN_PAUSE,
    ID_RUN_STOP,
    ID_RUN_STEP,
    ID_RUN_STEP_OVER,
    ID_RUN_STEP_OUT,
    ID_RUN_STEP_BACK,
    ID_RUN_RUN_BACK,
    ID_RUN_TO_CURSOR,
    ID_RUN_TOGGLE_BREAKPOINT,
    ID_RUN_SAVE_STATE,
    ID_RUN_SETTINGS,
    ID_RUN_TESTS,
    ID_RUN_LAST = ID_RUN_TESTS
};

class RunCommands {
public:
    // Markers of the editor: a breakpoint, and the arrow and the line
    // background of the next microinstruction's statement.
    enum { BREAKPOINT_MARK = 4, CURRENT_ARROW = 5, CURRENT_LINE = 6 };

    // frame gets the menu commands and their update events; status writes
    // the status bar's first field; fileName is the document's path, from
    // which the memory image and the map beside it are found.
    RunCommands(wxWindow& frame, Stc& editor, ErrorList& errors, const DocumentCodec& codec,
                std::function<void(const wxString&)> status, std::function<wxString()> fileName);
    ~RunCommands();
    RunCommands(const RunCommands&) = delete;
    RunCommands& operator=(const RunCommands&) = delete;

    // The Run menu's items, for the frame's menu bar.
    static wxMenu* CreateMenu();
    // The assembler to run; empty finds tarnic as the Assemble command does.
    void SetAssembler(const wxString& program) { assembler.SetAssembler(program); }
    // How many microinstructions one command may carry out; from the next
    // start of the program, for this document until another is loaded.
    void SetCycleLimit(std::uint64_t cycles) { machineSettings.Current().maxCycles = cycles; }
    // The document's machine settings: those kept for its file, or those
    // chosen since it was loaded.
    RunSettings& CurrentSettings() { return machineSettings.Current(); }
    // The view of the machine's state, which follows every stop and takes
    // edits while the machine is stopped.
    void AttachView(MachineView* view);
    // The history list, which follows every stop; a row chosen takes the
    // machine to its cycle. It shares a split with the machine's view.
    void AttachHistory(HistoryView* history);
    // The list the file's test cases show in; activating a failed case runs
    // it here.
    void AttachTestList(TestCaseList* list);
    // Another document: the run and its breakpoints go.
    void TextReplaced();

    // What the commands act on; for the views and tests.
    RunSession* GetSession() const { return session.get(); }
    bool IsStale() const { return stale; }
    bool IsAssembling() const { return pending != 0; }
    bool IsRunning() const { return session && session->IsRunning(); }
    bool IsTesting() const;
    TestSession* GetTests() const { return tests.get(); }
    // Runs the failed case at index of the last run of the tests, as it ran
    // there, and stops where it stopped.
    void RunCase(std::size_t index);
    // Lines (from 0) that hold a breakpoint.
    std::vector<int> BreakpointLines() const;
    // The line (from 0) marked as the next microinstruction's, -1 for none.
    int CurrentLine() const;

private:
    void OnCommand(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnModified(wxStyledTextEvent& event);
    void OnMarginClick(wxStyledTextEvent& event);
    bool CanAct(int id) const;
    bool NeedsFreshProgram(int id) const;
    // Carries out a command on a current program.
    void Perform(int id);
    void Assemble(int command);
    void OnAssembled(const CheckRunner::Result& result);
    bool Load(const std::string& errors);
    void StartSession(const ControlStore& store, const RunSession::Setup& setup);
    bool ReadSetup(RunSession::Setup& setup);
    void ChooseSettings();
    void OnFinished(const RunSession::Result& result);
    void ShowStopped(const wxString& text);
    // A command went on the worker thread: the views wait for its end.
    void ShowRunning();
    void ShowWhere();
    void ClearWhere();
    void ApplyBreakpoints();
    void ToggleBreakpoint(int line);
    // The breakpoints kept in the settings for the document's file.
    void RestoreBreakpoints();
    void StoreBreakpoints();
    void OnSavePoint(wxStyledTextEvent& event);
    void EndSession();
    int CaretAddress() const;
    bool CanEdit() const;
    void SaveState();
    // The stop that vessa-run --json would name for the machine as it
    // stands: the last command's, or for a state it reached by a step, by
    // going back or by an edit, the cycle limit of a run that long.
    Stop StopForState() const;
    void OnEdited();
    // A row of the history chosen: back at once, forward by a run again.
    void GoToCycle(std::uint64_t cycle);
    // Brings a view beside the error list into sight.
    void ShowPage(wxWindow* page);
    std::string Source() const;
    // Run Tests: reads NAME.test beside the source, then assembles the text.
    void RunTests();
    void StartTests();
    void OnTestsFinished();
    void ShowTestProblem(const wxString& text);

    wxWindow& frame;
    Stc& editor;
    ErrorList& errorList;
    const DocumentCodec& codec;
    std::function<void(const wxString&)> status;
    std::function<wxString()> fileName;
    CheckRunner assembler;
    std::unique_ptr<RunSession> session;
    StatementMap statements;
    // The command waiting for the assembler, 0 for none.
    int pending = 0;
    bool stale = false;
    // Stop was chosen during a run: back to the start once it has stopped.
    bool restartWhenStopped = false;
    int currentLine = -1;
    DocumentMachineSettings machineSettings;
    MachineView* view = nullptr;
    HistoryView* history = nullptr;
    // The run that goes on carries the machine forward through its history.
    bool replaying = false;
    // The state before the last command, for the view to mark what changed.
    MachineState before{};
    bool hasBefore = false;
    // The stop the last command ended at, while the machine is still there.
    std::optional<Stop> lastStop;
    // Whether breakpoints changed since they were last stored.
    bool breakpointsChanged = false;
    TestCaseList* testList = nullptr;
    // The cases read for the run of the tests waiting for the assembler.
    std::vector<TestCase> pendingCases;
    wxString testFileName;
    std::unique_ptr<TestSession> tests;
    // The text changed since the tests ran: their program is not the text's.
    bool testsStale = false;
};

#endif
