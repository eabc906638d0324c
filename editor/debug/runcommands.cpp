/*
 * Turns Run menu commands, margin clicks and history choices into work on a RunSession, and shows
 * in the editor and the attached views where the machine stands. A command that needs a fresh
 * program is parked in pending while the text is assembled; OnAssembled then loads the result,
 * starts a session and carries the command out. Results of runs come back through OnFinished,
 * which reports by way of ShowStopped. An edit sets stale, and from then on the loaded program
 * counts as out of date until EndSession drops it. Test runs share the assembling step but live in
 * a TestSession of their own, apart from the session.
 */
#include "debug/runcommands.h"

#include <algorithm>

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>
#include <wx/tokenzr.h>

#include "assemble/errorlist.h"
#include "check/microinstructionpanel.h"
#include "debug/breakpointstore.h"
#include "debug/historyview.h"
#include "debug/loaderrortext.h"
#include "debug/machineview.h"
#include "debug/stopmessage.h"
#include "debug/testcaselist.h"
#include "debug/testfiletext.h"
#include "debug/testsession.h"
#include "editing/stc.h"
#include "files/documentcodec.h"
#include "files/instantaccept.h"
#include "files/safefilewriter.h"
#include "statejson.h"
#include "testfile.h"

namespace {
// The breakpoint and arrow marks are drawn in this margin, and clicks in it toggle breakpoints;
// OnMarginClick compares against the same number.
const int kSymbolMargin = 1;
// tarnic runs in a folder of its own; a full microprogram takes a fraction
// of this.
const int kAssembleTimeoutMs = 10000;
}

// The two callbacks given to the assembler capture this, as do the event bindings, so the object
// must stay at one address for its whole life. The window, editor, error list and codec are held
// by reference and must outlive it.
RunCommands::RunCommands(wxWindow& window, Stc& control, ErrorList& errors, const DocumentCodec& documentCodec,
                         std::function<void(const wxString&)> statusText, std::function<wxString()> documentName)
    : frame(window), editor(control), errorList(errors), codec(documentCodec), status(std::move(statusText)),
      fileName(std::move(documentName)),
      assembler([this] { return Source(); }, [this](const CheckRunner::Result& result) { OnAssembled(result); }),
      machineSettings(fileName)
{
    assembler.SetTimeout(kAssembleTimeoutMs);
    editor.MarkerDefine(BREAKPOINT_MARK, wxSTC_MARK_ROUNDRECT, wxColour(120, 0, 0), wxColour(220, 20, 20));
    editor.MarkerDefine(CURRENT_ARROW, wxSTC_MARK_ARROW, wxColour(0, 90, 30), wxColour(40, 170, 70));
    // Green, apart from the Assemble command's yellow and the errors' red.
    editor.MarkerDefine(CURRENT_LINE, wxSTC_MARK_BACKGROUND, wxColour(0, 0, 0), wxColour(200, 240, 205));
    // The bits are added to the mask the margin already has, so marks shown there before stay
    // visible: 1 << 4 and 1 << 5 add 16 and 32, or 48 together. CURRENT_LINE is left out because
    // Scintilla draws a background mark behind the text, not in a margin.
    editor.SetMarginMask(kSymbolMargin,
                         editor.GetMarginMask(kSymbolMargin) | (1 << BREAKPOINT_MARK) | (1 << CURRENT_ARROW));
    // Scintilla sends no margin click events for a margin that is not sensitive.
    editor.SetMarginSensitive(kSymbolMargin, true);
    editor.Bind(wxEVT_STC_MODIFIED, &RunCommands::OnModified, this);
    editor.Bind(wxEVT_STC_MARGINCLICK, &RunCommands::OnMarginClick, this);
    editor.Bind(wxEVT_STC_SAVEPOINTREACHED, &RunCommands::OnSavePoint, this);
    frame.Bind(wxEVT_MENU, &RunCommands::OnCommand, this, ID_RUN_CONTINUE, ID_RUN_LAST);
    frame.Bind(wxEVT_UPDATE_UI, &RunCommands::OnUpdateUI, this, ID_RUN_CONTINUE, ID_RUN_LAST);
}

// The window and the editor can outlive this object, and an event reaching a handler afterwards
// would use a dead pointer. The arguments must match those of the Bind calls, id range included,
// or Unbind finds nothing to remove.
RunCommands::~RunCommands()
{
    frame.Unbind(wxEVT_MENU, &RunCommands::OnCommand, this, ID_RUN_CONTINUE, ID_RUN_LAST);
    frame.Unbind(wxEVT_UPDATE_UI, &RunCommands::OnUpdateUI, this, ID_RUN_CONTINUE, ID_RUN_LAST);
    editor.Unbind(wxEVT_STC_MODIFIED, &RunCommands::OnModified, this);
    editor.Unbind(wxEVT_STC_MARGINCLICK, &RunCommands::OnMarginClick, this);
    editor.Unbind(wxEVT_STC_SAVEPOINTREACHED, &RunCommands::OnSavePoint, this);
}

// Static, so the menu can be built before a RunCommands exists. The items carry nothing but ids;
// the handlers bound in the constructor give them effect, so a new id has to lie between
// ID_RUN_CONTINUE and ID_RUN_LAST to be heard.
wxMenu* RunCommands::CreateMenu()
{
    wxMenu* menu = new wxMenu;
    menu->Append(ID_RUN_CONTINUE, _("&Run / Continue\tF5"), _("Run the program from where it stands"));
    menu->Append(ID_RUN_PAUSE, _("&Pause\tF6"), _("Stop the run where it is"));
    menu->Append(ID_RUN_STOP, _("S&top\tShift+F5"), _("End the run and go back to the start"));
    menu->AppendSeparator();
    menu->Append(ID_RUN_STEP, _("&Step\tF11"), _("Carry out one microinstruction"));
    menu->Append(ID_RUN_STEP_OVER, _("Step &Over\tF8"),
                 _("Carry out one microinstruction; a call runs until it returns"));
    menu->Append(ID_RUN_STEP_OUT, _("Step O&ut\tShift+F11"), _("Run until the current subroutine returns"));
    menu->Append(ID_RUN_TO_CURSOR, _("Run to &Cursor\tCtrl+F10"),
                 _("Run until the statement at the caret, or the next one after it, is next"));
    menu->AppendSeparator();
    menu->Append(ID_RUN_STEP_BACK, _("Step &Back\tF7"), _("Undo the last microinstruction"));
    menu->Append(ID_RUN_RUN_BACK, _("Run Bac&k\tShift+F7"), _("Go back to where the last command started"));
    menu->AppendSeparator();
    menu->Append(ID_RUN_TOGGLE_BREAKPOINT, _("Toggle Breakpo&int\tF9"),
                 _("Stop before the statement on the caret's line, or the next one after it"));
    menu->AppendSeparator();
    menu->Append(ID_RUN_SETTINGS, _("&Machine Settings..."),
                 _("Choose the memory image, the instruction map and how the program starts"));
    menu->Append(ID_RUN_TESTS, _("Run T&ests\tCtrl+F5"),
                 _("Run the cases of the test file beside the program and list them passed or failed"));
    menu->Append(ID_RUN_SAVE_STATE, _("Save Machine State &As..."),
                 _("Save the machine's state as the JSON object that vessa-run --json writes"));
    return menu;
}

// --- Enabling -------------------------------------------------------------

bool RunCommands::NeedsFreshProgram(int id) const
{
    // These commands can start from nothing, so they may assemble first. Step Out and the two
    // backward commands are missing on purpose: they need a call or a history that a fresh program
    // does not have, and CanAct refuses them without a current session.
    switch (id) {
    case ID_RUN_CONTINUE:
    case ID_RUN_STEP:
    case ID_RUN_STEP_OVER:
    case ID_RUN_TO_CURSOR: return !session || stale;
    default: return false;
    }
}

// Serves both the greying of the menu and the check in OnCommand, so the two cannot disagree. A
// case that lets a command through without a session must be matched in NeedsFreshProgram or
// handled before Perform, which uses session unchecked.
bool RunCommands::CanAct(int id) const
{
    const bool busy = IsRunning() || IsAssembling();
    const bool current = session && !stale;
    switch (id) {
    case ID_RUN_CONTINUE:
    case ID_RUN_STEP:
    case ID_RUN_STEP_OVER:
    case ID_RUN_TO_CURSOR: return !busy;
    case ID_RUN_PAUSE: return IsRunning();
    case ID_RUN_STOP:
        // With nothing going on and the machine still at cycle 0 there is nothing to end, so Stop
        // is greyed; after one microinstruction it is available.
        return IsAssembling() || IsRunning() || IsTesting() || (session && session->GetMachine().Cycles() > 0);
    // The short circuit matters: current is false without a session, so the machine is not asked
    // for its stack.
    case ID_RUN_STEP_OUT: return !busy && current && session->GetMachine().State().stackDepth > 0;
    case ID_RUN_STEP_BACK:
    case ID_RUN_RUN_BACK: return !busy && current && session->CanStepBack();
    case ID_RUN_TOGGLE_BREAKPOINT: return true;
    case ID_RUN_SAVE_STATE: return !busy && current;
    case ID_RUN_SETTINGS: return true;
    case ID_RUN_TESTS: return !IsAssembling() && !IsTesting();
    default: return false;
    }
}

void RunCommands::OnUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(CanAct(event.GetId()));
}

// --- Commands ---------------------------------------------------------------

void RunCommands::OnCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    // Menu states are refreshed by separate update events, so a shortcut may arrive when the state
    // has moved on since the last one; the branches below rely on this check, for example Pause on
    // there being a session.
    if (!CanAct(id))
        return;
    if (id == ID_RUN_TOGGLE_BREAKPOINT) {
        ToggleBreakpoint(editor.GetCurrentLine());
        return;
    }
    if (id == ID_RUN_SAVE_STATE) {
        SaveState();
        return;
    }
    if (id == ID_RUN_SETTINGS) {
        ChooseSettings();
        return;
    }
    if (id == ID_RUN_TESTS) {
        RunTests();
        return;
    }
    if (id == ID_RUN_PAUSE) {
        // The run stops by itself; the machine is not to be touched meanwhile.
        session->Pause();
        return;
    }
    // Stop means different things by state, tried in this order: a test run, a program being
    // assembled, a run of the machine, a stale program, and last a machine at rest, which goes
    // back to its start. One press handles one of them.
    if (id == ID_RUN_STOP) {
        if (tests && tests->IsRunning()) {
            tests->Stop();
            return;
        }
        // This has to come before pending is cleared below, since pending is what tells that the
        // tests were waiting.
        if (IsAssembling() && pending == ID_RUN_TESTS && testList)
            testList->ShowProblem(_("The tests were stopped before they ran"));
        if (IsAssembling()) {
            assembler.Cancel();
            pending = 0;
            status(wxEmptyString);
        } else if (IsRunning()) {
            // The machine belongs to the run until it ends, so it is not restarted here. The flag
            // has OnFinished do it when the paused run reports back.
            restartWhenStopped = true;
            session->Pause();
        } else if (stale) {
            // A stale program no longer matches the text, so it is dropped and not taken back to
            // its start.
            EndSession();
            status(wxEmptyString);
        } else {
            session->Restart();
            hasBefore = false;
            lastStop.reset();
            ShowStopped(_("Back at the start"));
        }
        return;
    }
    if (NeedsFreshProgram(id)) {
        Assemble(id);
        return;
    }
    Perform(id);
}

// Needs a session that is not stale. Step and the backward commands finish here and report at
// once; the others end in ShowRunning and report later through OnFinished.
void RunCommands::Perform(int id)
{
    ApplyBreakpoints();
    // Copied before the machine moves, so that the view can mark what the command changed. For a
    // step back this is the later state, and the marks show what was undone.
    before = session->GetMachine().State();
    hasBefore = true;
    lastStop.reset();
    switch (id) {
    case ID_RUN_CONTINUE: session->Continue(); break;
    case ID_RUN_STEP: OnFinished(session->Step()); return;
    case ID_RUN_STEP_OVER: session->StepOver(); break;
    case ID_RUN_STEP_OUT: session->StepOut(); break;
    case ID_RUN_TO_CURSOR: {
        const int address = CaretAddress();
        if (address < 0) {
            status(wxString::Format(_("No microinstruction on line %d or after it"), editor.GetCurrentLine() + 1));
            return;
        }
        session->RunTo(static_cast<unsigned>(address));
        break;
    }
    case ID_RUN_STEP_BACK:
        session->StepBack();
        ShowStopped(wxString::Format(_("Stepped back to cycle %llu"),
                                     static_cast<unsigned long long>(session->GetMachine().Cycles())));
        return;
    case ID_RUN_RUN_BACK:
        session->RunBack();
        ShowStopped(wxString::Format(_("Went back to cycle %llu"),
                                     static_cast<unsigned long long>(session->GetMachine().Cycles())));
        return;
    default: return;
    }
    ShowRunning();
}

void RunCommands::ShowRunning()
{
    // A command may be over before it gets here; showing it as running then would overwrite what
    // its stop reported.
    if (!session->IsRunning())
        return;
    ClearWhere();
    if (view)
        view->UpdateEditable();
    if (history)
        history->Suspend();
    status(_("Running..."));
}

int RunCommands::CaretAddress() const
{
    // The editor counts lines from 0 and the statement map from 1. A negative result means that no
    // statement starts the search's answer on this line or a later one.
    return statements.AddressForLine(editor.GetCurrentLine() + 1);
}

// --- Assembling -------------------------------------------------------------

std::string RunCommands::Source() const
{
    // The length is given explicitly, so the copy does not end early at a zero byte in the text.
    std::string text(editor.GetCharacterPointer(), static_cast<std::size_t>(editor.GetLength()));
    // Assembled as it would be saved, as checking while typing does it.
    if (codec.GetEncoding() == DocumentCodec::Encoding::Latin1) {
        std::string bytes;
        std::size_t bad = 0;
        // Text that does not fit Latin-1 is handed over unconverted, in the editor's UTF-8, by
        // falling through to the return below.
        if (DocumentCodec::Utf8ToLatin1(text, bytes, bad))
            return bytes;
    }
    return text;
}

void RunCommands::Assemble(int command)
{
    // The old session goes before pending is set. EndSession leaves pending, pendingCases and
    // tests alone, and RunTests counts on that, having filled pendingCases just before it calls
    // this.
    EndSession();
    pending = command;
    status(_("Assembling the program..."));
    assembler.RunNow();
}

void RunCommands::OnAssembled(const CheckRunner::Result& result)
{
    // Taken out and cleared first: IsAssembling reads pending, so the command must run with it
    // already at 0. A result that arrives with no command waiting, such as after Stop, is ignored.
    const int command = pending;
    pending = 0;
    if (command == 0)
        return;
    if (result.status != CheckRunner::Result::Status::Done) {
        status(wxString::Format(_("The program could not be assembled: %s"), result.reason));
        return;
    }
    if (!Load(result.errors)) {
        // The status bar keeps what went wrong.
        if (command == ID_RUN_TESTS && testList)
            testList->ShowProblem(_("The tests did not run: the program could not be assembled and loaded"));
        return;
    }
    if (command == ID_RUN_TESTS) {
        StartTests();
        return;
    }
    Perform(command);
}

// Returns false with the reason in the status bar, at each of its exits without a session. Old
// errors are cleared even when the new program has none, so the list does not show errors already
// mended.
bool RunCommands::Load(const std::string& errors)
{
    // Only the lines that are errors; tarnic's messages are Latin-1.
    wxArrayString lines;
    for (const wxString& line : wxStringTokenize(wxString(errors.data(), wxConvISO8859_1, errors.size()), "\n"))
        if (line.StartsWith("error:"))
            lines.push_back(line);
    editor.ClearErrorMarker();
    errorList.DeleteAllItems();
    if (!lines.empty()) {
        errorList.ShowErrors(lines, 0);
        // The list counts lines from 1, the editor's markers from 0.
        editor.MarkErrorLine(errorList.FirstErrorLine() - 1);
        status(_("The program has errors: nothing runs until they are mended"));
        return false;
    }
    const wxString folder = assembler.GetFolder();
    ControlStore store;
    LoadError error;
    if (!store.Load(std::string((folder + "/check.mic").fn_str()), std::string((folder + "/check.lst").fn_str()),
                    error)) {
        status(_("The assembled program could not be read"));
        return false;
    }
    RunSession::Setup setup;
    if (!ReadSetup(setup))
        return false;
    StartSession(store, setup);
    return true;
}

// Used for an assembled program and for a single test case. It replaces session and statements
// together, since the addresses in the one are looked up through the other.
void RunCommands::StartSession(const ControlStore& store, const RunSession::Setup& setup)
{
    // The listing's entries, in source order, for the lines of the text.
    std::vector<ListingEntry> ordered;
    for (unsigned address = 0; address < ControlStore::kSize; ++address) {
        const ControlStore::Entry& entry = store.At(address);
        if (entry.present)
            ordered.push_back({entry.firstLine, entry.lastLine, address, entry.word, entry.constant});
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ListingEntry& a, const ListingEntry& b) { return a.firstLine < b.firstLine; });
    statements = StatementMap(std::move(ordered));
    session = std::make_unique<RunSession>(store, setup,
                                           [this](const RunSession::Result& result) { OnFinished(result); });
    stale = false;
}

// Fills setup from the document's settings and stops at the first one that cannot be read, with
// the reason in the status bar; setup may then be half filled and must not be used. An empty path
// for the memory image or the map skips that file and is no error.
bool RunCommands::ReadSetup(RunSession::Setup& setup)
{
    const RunSettings& chosen = CurrentSettings();
    setup.settings.startAddress = static_cast<std::uint16_t>(chosen.startAddress);
    setup.settings.stackCapacity = chosen.stackDepth;
    setup.maxCycles = chosen.maxCycles;
    wxString error;
    if (!RunSettings::ParseValues(chosen.startValues, setup.values, error)) {
        status(_("Machine settings: ") + error);
        return false;
    }
    const wxString memory = RunSettings::FileToRead(chosen.memoryFile, fileName(), "mem");
    LoadError fault;
    if (!memory.empty() && !setup.memory.Load(std::string(memory.fn_str()), fault)) {
        status(_("The memory image cannot be read: ") + LoadErrorText::Describe(fault));
        return false;
    }
    const wxString map = RunSettings::FileToRead(chosen.mapFile, fileName(), "map");
    if (!map.empty() && !setup.map.Load(std::string(map.fn_str()), fault)) {
        status(_("The instruction map cannot be read: ") + LoadErrorText::Describe(fault));
        return false;
    }
    return true;
}

void RunCommands::ChooseSettings()
{
    if (machineSettings.Choose(&frame)) {
        // The program as loaded keeps its start; the next command starts afresh.
        if (session && !stale) {
            // The running setup was read when the session started, so new settings cannot reach
            // it. Marking the program stale makes the next command assemble and read them afresh.
            stale = true;
            ClearWhere();
            if (view)
                view->UpdateEditable();
        }
        status(_("The machine settings apply from the next start of the program"));
    }
    editor.SetFocus();
}

// Works with or without a session, so callers need not check. Breakpoint marks in the text stay,
// as do the tests and their results, which RunCase still needs after calling this.
void RunCommands::EndSession()
{
    // The history reads the machine: it goes first.
    if (history)
        history->Clear();
    replaying = false;
    session.reset();
    statements = StatementMap();
    stale = false;
    restartWhenStopped = false;
    hasBefore = false;
    lastStop.reset();
    ClearWhere();
    if (view)
        view->Clear();
}

// The waiting command is cancelled first, so that a late result cannot start the old document's
// program under the new text. The old marks are deleted before the new file's are restored, or
// both sets would stand in the text.
void RunCommands::TextReplaced()
{
    assembler.Cancel();
    pending = 0;
    EndSession();
    tests.reset();
    pendingCases.clear();
    if (testList)
        testList->Clear();
    editor.MarkerDeleteAll(BREAKPOINT_MARK);
    RestoreBreakpoints();
    const wxString fellBack = machineSettings.Restore();
    if (!fellBack.empty())
        status(fellBack);
}

void RunCommands::RestoreBreakpoints()
{
    // The present line count goes along with the request, so this must run after the new text is
    // in the editor.
    for (int line : BreakpointStore::Load(*wxConfigBase::Get(), fileName(), editor.GetLineCount()))
        editor.MarkerAdd(line, BREAKPOINT_MARK);
    breakpointsChanged = false;
}

void RunCommands::StoreBreakpoints()
{
    // Lines move with edits: stored again at each save and stop.
    BreakpointStore::Save(*wxConfigBase::Get(), fileName(), BreakpointLines());
    breakpointsChanged = false;
}

void RunCommands::OnSavePoint(wxStyledTextEvent& event)
{
    event.Skip();
    if (!BreakpointLines().empty() || breakpointsChanged)
        StoreBreakpoints();
    // Saved under a new name, the settings go with the text.
    machineSettings.Current();
}

// --- Stops --------------------------------------------------------------------

void RunCommands::OnFinished(const RunSession::Result& result)
{
    // Read and cleared at once, whatever way the run ended, so that the next command's stop is not
    // taken for the end of a replay.
    const bool replayed = replaying;
    replaying = false;
    if (!BreakpointLines().empty())
        StoreBreakpoints();
    // Stop outranks the result: whatever the run came to, the machine goes to its start and the
    // state before the run is forgotten, so nothing is marked as changed.
    if (restartWhenStopped) {
        restartWhenStopped = false;
        session->Restart();
        hasBefore = false;
        lastStop.reset();
        ShowStopped(_("Back at the start"));
        return;
    }
    const Machine& machine = session->GetMachine();
    if (replayed && result.reached) {
        ShowStopped(wxString::Format(_("Went forward again to cycle %llu"),
                                     static_cast<unsigned long long>(machine.Cycles())));
        return;
    }
    // A run that reached its target leaves lastStop empty, as the machine then stands before its
    // next microinstruction and not at a stop of its own.
    if (!result.reached)
        lastStop = result.stop;
    const int line = session->GetStore().At(result.stop.address).firstLine;
    RunSession::Result shown = result;
    // For a target reached, the message names the microinstruction that comes next, at pc, and its
    // line, in place of the address in the result.
    if (result.reached)
        shown.stop.address = machine.State().pc;
    const int shownLine = result.reached ? session->GetStore().At(shown.stop.address).firstLine : line;
    ShowStopped(StopMessage::Describe(shown, shownLine, machine.Cycles(), session->MaxCycles()));
}

// The common end of whatever leaves the machine at rest: text, view and history are brought up to
// date together. A stale program is not shown, because its line numbers may no longer fit the
// text.
void RunCommands::ShowStopped(const wxString& text)
{
    if (stale) {
        status(_("The text changed: the next Run command starts the program afresh"));
        return;
    }
    ShowWhere();
    status(text);
    if (view) {
        const Machine& machine = session->GetMachine();
        view->Show(machine.State(), hasBefore ? &before : nullptr, machine.Cycles(), machine.Settings());
        // The history shares a split with the view: the two come together.
        ShowPage(history && history->GetParent() == view->GetParent() ? view->GetParent() : view);
    }
    if (history)
        history->ShowRun(*session);
}

void RunCommands::AttachHistory(HistoryView* historyView)
{
    history = historyView;
    history->SetChoosing([this](std::uint64_t cycle) { GoToCycle(cycle); });
}

// Chosen cycles outside the recorded range, or the present one, do nothing. At cycle 40 with a
// history from 10 to 55, choosing 25 goes back at once, 50 is reached by running forward, and 60
// is ignored.
void RunCommands::GoToCycle(std::uint64_t cycle)
{
    if (stale) {
        status(_("The text changed: the next Run command starts the program afresh"));
        return;
    }
    if (!session || IsRunning() || IsAssembling())
        return;
    const std::uint64_t now = session->GetMachine().Cycles();
    if (cycle == now || cycle < session->EarliestCycle() || cycle > session->LatestCycle())
        return;
    before = session->GetMachine().State();
    hasBefore = true;
    lastStop.reset();
    session->GoTo(cycle);
    if (cycle < now) {
        ShowStopped(wxString::Format(_("Stepped back to cycle %llu"),
                                     static_cast<unsigned long long>(session->GetMachine().Cycles())));
        return;
    }
    // Tells OnFinished to report the cycle arrived at, not an ordinary stop. If the replay ends
    // short of its target, the usual message is given.
    replaying = true;
    ShowRunning();
}

void RunCommands::AttachView(MachineView* machineView)
{
    view = machineView;
    // The second callback uses session without a check, so it may be called only while the first
    // one returns true.
    view->SetEditing([this] { return CanEdit(); },
                     [this] { return &session->EditMachine().EditState(); }, [this] { OnEdited(); });
}

bool RunCommands::CanEdit() const
{
    return session && !stale && !session->IsRunning() && !IsAssembling();
}

void RunCommands::OnEdited()
{
    // The edit is now where the machine starts from: there is no way back
    // past it.
    hasBefore = false;
    lastStop.reset();
    // The cycles ahead were worked out from the value before the edit, so they no longer follow
    // from this state.
    session->DropForward();
    ShowStopped(_("The value went into the machine; Step Back goes no further back than this"));
}

void RunCommands::ShowPage(wxWindow* page)
{
    // The view comes beside the window it shares a splitter with, at the
    // width it asks for, once; the user's sash stays where it is put, also
    // for another view taking the place.
    wxSplitterWindow* splitter = wxDynamicCast(page->GetParent(), wxSplitterWindow);
    if (!splitter || splitter->GetWindow1() == page || splitter->GetWindow2() == page)
        return;
    if (wxWindow* shown = splitter->GetWindow2()) {
        splitter->ReplaceWindow(shown, page);
        shown->Hide();
        page->Show();
        return;
    }
    // While debugging the error list matters less: it keeps its least.
    const int width = page->GetBestSize().x + splitter->GetSashSize();
    // A negative position sets the width of the right pane. With a client width of 1000, a least
    // pane of 100, a sash of 5 and a best width of 400, width is 405 and room 895, giving -405; a
    // best width of 1200 gives -895. In a splitter only 150 wide, room is 45 and the least pane
    // wins with -100.
    const int room = splitter->GetClientSize().x - splitter->GetMinimumPaneSize() - splitter->GetSashSize();
    splitter->SplitVertically(splitter->GetWindow1(), page, -std::max(splitter->GetMinimumPaneSize(), std::min(width, room)));
}

void RunCommands::ClearWhere()
{
    if (currentLine < 0)
        return;
    editor.MarkerDeleteAll(CURRENT_ARROW);
    editor.MarkerDeleteAll(CURRENT_LINE);
    currentLine = -1;
}

// currentLine holds the arrow's marker handle, not a line number. Scintilla keeps the handle with
// its line as text is added or removed above, so the line is looked up when asked for.
int RunCommands::CurrentLine() const
{
    return currentLine < 0 ? -1 : editor.MarkerLineFromHandle(currentLine);
}

void RunCommands::ShowWhere()
{
    ClearWhere();
    // A halted machine has nothing next; its halting statement is where it is.
    const bool halted = lastStop && lastStop->kind == StopKind::halt;
    const unsigned address = halted ? lastStop->address : session->GetMachine().State().pc;
    const ListingEntry* entry = statements.EntryOf(address);
    if (!entry || entry->firstLine <= 0)
        return;
    const int line = entry->firstLine - 1;
    currentLine = editor.MarkerAdd(line, CURRENT_ARROW);
    editor.MarkerAdd(line, CURRENT_LINE);
    // The caret goes to the statement, so that the microinstruction panel
    // shows its word; several statements on a line are told apart by it.
    const std::size_t index = statements.IndexOnFirstLine(*entry);
    // Raw bytes, because the column is added to a Scintilla position, which counts bytes; counting
    // characters would put the caret too far left after a non-ASCII letter.
    const wxCharBuffer raw = editor.GetLineRaw(line);
    const std::string text(raw.data(), raw.length());
    int column = 0;
    // Moves right until the column falls in the wanted statement. For the first statement the
    // caret stays at the start of the line.
    if (index > 0)
        while (column < static_cast<int>(text.size()) && MicroinstructionPanel::StatementIndex(text, column) < index)
            ++column;
    editor.GotoPos(editor.PositionFromLine(line) + column);
}

// --- Breakpoints --------------------------------------------------------------

std::vector<int> RunCommands::BreakpointLines() const
{
    std::vector<int> lines;
    for (int line = editor.MarkerNext(0, 1 << BREAKPOINT_MARK); line >= 0;
         line = editor.MarkerNext(line + 1, 1 << BREAKPOINT_MARK))
        lines.push_back(line);
    return lines;
}

void RunCommands::ToggleBreakpoint(int line)
{
    if (editor.MarkerGet(line) & (1 << BREAKPOINT_MARK))
        editor.MarkerDelete(line, BREAKPOINT_MARK);
    else
        editor.MarkerAdd(line, BREAKPOINT_MARK);
    breakpointsChanged = true;
    StoreBreakpoints();
}

// Done afresh before each command, as the marks are the master copy and may have been toggled
// since the last one. This also replaces the breakpoints RunCase set for a test case. A mark with
// no statement on or after its line is passed over.
void RunCommands::ApplyBreakpoints()
{
    Machine& machine = session->EditMachine();
    machine.ClearBreakpoints();
    for (int line : BreakpointLines()) {
        const int address = statements.AddressForLine(line + 1);
        if (address >= 0)
            machine.SetBreakpoint(static_cast<unsigned>(address), true);
    }
}

void RunCommands::OnMarginClick(wxStyledTextEvent& event)
{
    if (event.GetMargin() == kSymbolMargin)
        ToggleBreakpoint(editor.LineFromPosition(event.GetPosition()));
    event.Skip();
}

void RunCommands::OnModified(wxStyledTextEvent& event)
{
    event.Skip();
    // An edit while the tests still wait for the assembler counts too, so that RunCase will not
    // run a case against text that differs from what was tested.
    if (tests || pending == ID_RUN_TESTS)
        testsStale = true;
    if (!session || stale)
        return;
    stale = true;
    ClearWhere();
    if (view)
        view->UpdateEditable();
    status(_("The text changed: the next Run command starts the program afresh"));
}

// --- Saving the state ------------------------------------------------------------

Stop RunCommands::StopForState() const
{
    if (lastStop)
        return *lastStop;
    Stop stop;
    stop.kind = StopKind::cycleLimit;
    stop.address = session->GetMachine().State().pc;
    return stop;
}

void RunCommands::SaveState()
{
    wxFileName name(fileName());
    name.SetExt("json");
    wxFileDialog dialog(&frame, _("Save Machine State As"), name.GetPath(), name.GetFullName(),
                        _("JSON files (*.json)|*.json|All files|*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    InstantAccept::Apply(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const Machine& machine = session->GetMachine();
    const std::string json = StateJson::Object(StopForState(), machine.Cycles(), machine.State(), session->GetStore());
    wxString error;
    if (!SafeFileWriter::Write(dialog.GetPath(), json, error)) {
        wxMessageBox(wxString::Format(_("The machine state could not be saved in %s:\n%s"), dialog.GetPath(), error),
                     "Kestrel", wxOK | wxICON_ERROR, &frame);
        return;
    }
    status(wxString::Format(_("Machine state saved in %s"), dialog.GetPath()));
    editor.SetFocus();
}

// --- Tests ----------------------------------------------------------------------

bool RunCommands::IsTesting() const
{
    return (tests && tests->IsRunning()) || (pending == ID_RUN_TESTS);
}

void RunCommands::AttachTestList(TestCaseList* list)
{
    testList = list;
    testList->SetActivated([this](std::size_t index) { RunCase(index); });
}

void RunCommands::ShowTestProblem(const wxString& text)
{
    status(text);
    if (testList) {
        testList->ShowProblem(text);
        ShowPage(testList);
    }
}

// Everything that can fail without the assembler is checked first, so a missing or faulty test
// file leaves the present session and the last test results as they were.
void RunCommands::RunTests()
{
    const wxString path = fileName();
    if (path.empty()) {
        ShowTestProblem(_("The program has no file yet: its test cases are read from NAME.test beside it"));
        return;
    }
    wxFileName name(path);
    name.SetExt("test");
    testFileName = name.GetFullName();
    if (!name.FileExists()) {
        ShowTestProblem(wxString::Format(_("There is no test file %s beside the program"), testFileName));
        return;
    }
    TestFile file;
    TestFileError error;
    if (!file.Load(std::string(name.GetFullPath().fn_str()), error)) {
        ShowTestProblem(TestFileText::Describe(error, testFileName));
        return;
    }
    tests.reset();
    testsStale = false;
    pendingCases = file.Cases();
    if (testList) {
        testList->ShowRunning(testFileName);
        ShowPage(testList);
    }
    Assemble(ID_RUN_TESTS);
}

void RunCommands::StartTests()
{
    // Load has just made the session whose store and setup are used here. The cases are moved out,
    // and the clear below puts the vector back into a known state.
    tests = std::make_unique<TestSession>(session->GetStore(), session->GetSetup(), std::move(pendingCases),
                                          [this] { OnTestsFinished(); });
    pendingCases.clear();
    tests->Start();
    status(wxString::Format(_("Running the tests of %s..."), testFileName));
}

void RunCommands::OnTestsFinished()
{
    if (testList)
        testList->ShowResults(testFileName, tests->Results(), tests->GetStore(), tests->WasStopped());
    // Counts just the cases that have results. With 7 results of which 2 did not pass, the status
    // bar says 5 passed and 2 failed; after a stop, cases without a result are in neither number.
    int failed = 0;
    for (const CaseResult& result : tests->Results())
        failed += result.Passed() ? 0 : 1;
    const int passed = static_cast<int>(tests->Results().size()) - failed;
    status(tests->WasStopped()
               ? wxString::Format(_("Tests stopped: %d passed, %d failed before the stop"), passed, failed)
               : wxString::Format(_("Tests of %s: %d passed, %d failed"), testFileName, passed, failed));
}

void RunCommands::RunCase(std::size_t index)
{
    if (!tests || tests->IsRunning() || index >= tests->Results().size() || IsRunning() || IsAssembling())
        return;
    if (testsStale) {
        status(_("The text changed since the tests ran: run the tests again"));
        return;
    }
    // A reference into the results held by tests; it stays good below because EndSession does not
    // touch tests. The store and setup likewise come from tests, as the session's own are gone by
    // then.
    const TestCase& testCase = *tests->Results()[index].testCase;
    EndSession();
    StartSession(tests->GetStore(), TestSession::CaseSetup(tests->GetSetup(), testCase));
    // The case's own breakpoints, as the run of the tests had them.
    Machine& machine = session->EditMachine();
    // Set on the machine directly, bypassing ApplyBreakpoints, so the marks in the text play no
    // part in this run; the next command from the menu brings them back.
    machine.ClearBreakpoints();
    for (unsigned address : testCase.breakpoints)
        machine.SetBreakpoint(address, true);
    before = machine.State();
    hasBefore = true;
    session->Continue(false);
    // The list gives way to the machine; the keys go on to the text.
    editor.SetFocus();
    ClearWhere();
    if (view)
        view->UpdateEditable();
    status(wxString::Format(_("Running the case %s..."), TestCaseList::FileText(testCase.name)));
}
