// The editor's main window: band area with the menus and the tool bar on
// top, the source editor above the error list, and the status bar.
#ifndef KESTREL_MAINFRAME_H
#define KESTREL_MAINFRAME_H

#include <initializer_list>
#include <memory>
#include <vector>

#include <wx/filehistory.h>

#include "files/diskchangewatch.h"
#include "files/documentcodec.h"
#include "window/frameplacement.h"
#include "window/panesizes.h"
#include "bands/rebarframe.h"
#include "editing/cachedlook.h"

class AssemblerRunner;
class Completion;
class DocumentSymbols;
class ParameterHints;
class FindReplace;
class StatusNote;
class ErrorList;
class wxListEvent;
class wxPanel;
class wxStyledTextEvent;
class wxRebar;
class wxRebarHeightEvent;
class wxSplitterWindow;
class wxToolBar;
class CheckCoordinator;
class CheckDecorator;
class CheckRunner;
class HoverHelp;
class LabelNavigator;
class ShareSplitter;
class MicroinstructionPanel;
class RebarContainer;
class RunCommands;
class HistoryView;
class MachineView;
class TestCaseList;
class Stc;
class HelpWindow;

enum {
    ID_EDITOR = 100,
    ID_ASSEMBLE = 101,
    ID_MENU_BAND = 102,
    ID_TOOL_BAND = 103,
    ID_ERROR_LIST = 104,
    ID_RECENT_FILES = 105,
    ID_STATUS_BAR = 106,
    ID_LANGUAGE_FIRST = 124,
    ID_LANGUAGE_LAST = 274,
    ID_NEXT_ERROR = 280,
    ID_PREVIOUS_ERROR = 281,
    ID_FIND_NEXT = 290,
    ID_FIND_PREVIOUS = 291,
    ID_GOTO_LINE = 292,
    ID_CHECK_WHILE_TYPING = 300,
    ID_MICROINSTRUCTION = 301,
    ID_MICROINSTRUCTION_PANEL = 302,
    ID_ADDRESSES = 303,
    ID_GOTO_DEFINITION = 320,
    ID_GOTO_LABEL = 321,
    ID_COMPLETE_WORD = 322,
    ID_PARAMETER_HINT = 323,
    ID_MACHINE_VIEW = 331,
    ID_TEST_CASE_LIST = 332,
    ID_HISTORY_VIEW = 336
};

// Its font and colours, asked on every paint of the frame, are read once.
class MainFrame : public CachedLook<wxRebarFrame> {
public:
    // help is the program's help window, which the frame opens and closes;
    // language is the interface language (a wxLanguage) the program runs in.
    MainFrame(wxWindow* parent, HelpWindow& help, int language);
    ~MainFrame() override;

    void RestoreFramePosition(const wxString& group);
    void SaveFramePosition(const wxString& group);

    void UpdateTitle();
    bool QuerySaveChanges();
    bool SaveDocument();
    bool SaveDocumentAs();
    void ClearErrorMarker();
    void MarkErrorLine(int line);
    // The file named on the command line: opened when it exists, otherwise
    // the new document takes its name, so that Save creates it there.
    void OpenStartupFile(const wxString& path);
    // A file dropped onto the window, after the question about unsaved
    // changes; refused while tarnic runs on the document.
    bool OpenDroppedFile(const wxString& path);

    Stc* GetEditor() const { return editor; }
    ErrorList* GetErrorList() const { return errorList; }
    wxRebar* GetRebar() const { return rebar; }
    wxPanel* GetClientPanel() const { return clientPanel; }
    RebarContainer* GetBandContainer() const { return bandContainer; }
    wxFileHistory& GetFileHistory() { return fileHistory; }
    const wxString& GetFileName() const { return fileName; }
    FindReplace& GetFindReplace() { return *findReplace; }
    // The assembler that Assemble runs; empty finds tarnic beside the program
    // or on the PATH.
    void SetAssemblerProgram(const wxString& program);

    CheckCoordinator& GetChecking() { return *checking; }
    CheckRunner& GetCheckRunner();
    CheckDecorator& GetCheckDecorator();
    MicroinstructionPanel* GetMicroinstructionPanel() const { return microPanel; }
    HoverHelp& GetHoverHelp() { return *hoverHelp; }
    Completion& GetCompletion() { return *completion; }
    ParameterHints& GetParameterHints() { return *parameterHints; }
    RunCommands& GetRunCommands() { return *runCommands; }
    // Made once the window has been painted (it stays hidden until a
    // program runs), or at once when asked for before that.
    MachineView* GetMachineView();
    // Made with the machine's view, below it.
    HistoryView* GetHistoryView();
    TestCaseList* GetTestCaseList() const { return testCaseList; }

private:
    wxMenuBar* CreateMenus();
    void BuildMachineView();
    void OnFirstPaint(wxPaintEvent& event);
    // A command given before the machine view exists finds it made.
    bool TryBefore(wxEvent& event) override;
    wxToolBar* CreateTools();
    static void TightenToolButtons(wxToolBar* toolBar);
    void CreateClientArea();
    void BuildLanguageMenu(wxMenu* menu);
    // Fills a menu whose entries are found only when it opens.
    void FillMenuOnDemand(wxMenu& menu);
    void SetupEditor(Stc* stc);
    // Bands on top, the client panel below them.
    void PlaceChildren();
    bool OpenDocument(const wxString& path);
    bool WriteDocument();
    static wxString FileWildcard();
    // A bar that reads its font and colours once: it measures its texts
    // on every change of the caret and paints them after.
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id,
                                   const wxString& name) override;
    void UpdateStatusField(int field, const wxString& text);
    void SizeStatusFields();
    // Gives the note in field 0 the room it needs from the other fields,
    // and its whole text as the bar's tip where even that is too little.
    void FitNoteField();
    bool StatusBarHasRoom() const;
    int StatusFieldWidth(std::initializer_list<wxString> texts, int minimum) const;
    // Hover help and going to labels, with the addresses of the latest check.
    void SetupNameHelp();
    bool IsMicroinstructionShown() const;
    // The lower pane's share at the first start: room for every row of the
    // microinstruction panel, without taking most of the text's.
    double FittedLowerShare() const;
    void ShowMicroinstructionPanel();
    // The machine view or the test cases beside the error list, at their
    // kept share.
    void ShowBesideErrorList(wxWindow* page);
    // The history below the machine's values only where both fit.
    void FitHistory();

    void OnOpen(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnGoToLine(wxCommandEvent& event);
    void OnAssemble(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnCharAdded(wxStyledTextEvent& event);
    void OnSavePoint(wxStyledTextEvent& event);
    void OnGoToError(wxCommandEvent& event);
    void ShowAssemblerFailure(const AssemblerRunner& runner);
    void OnCheckWhileTyping(wxCommandEvent& event);
    void OnShowMicroinstruction(wxCommandEvent& event);
    void OnShowAddresses(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnErrorActivated(wxListEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnRebarHeight(wxRebarHeightEvent& event);

    HelpWindow& help;
    const int language;
    wxRebar* rebar = nullptr;
    wxPanel* clientPanel = nullptr;
    RebarContainer* bandContainer = nullptr;
    Stc* editor = nullptr;
    ErrorList* errorList = nullptr;
    wxString fileName;
    wxFileHistory fileHistory;
    // Its entries, and languageIds, exist once it has been opened.
    wxMenu* languageMenu = nullptr;
    std::vector<int> languageIds;
    wxString assemblerProgram;
    // Remembers the encoding of the file on disk, so a save writes it back alike.
    DocumentCodec codec;
    ShareSplitter* mainSplitter = nullptr;
    ShareSplitter* bottomSplitter = nullptr;
    // Decodes the microinstruction under the caret, from the latest check.
    MicroinstructionPanel* microPanel = nullptr;
    // The error list, and beside it the machine's state while a program runs.
    ShareSplitter* errorSplitter = nullptr;
    MachineView* machineView = nullptr;
    // The history of the run, in a split of its own beside the machine.
    HistoryView* historyView = nullptr;
    TestCaseList* testCaseList = nullptr;
    std::unique_ptr<CheckCoordinator> checking;
    // Drops still reach the window while it takes no other input.
    bool assembling = false;
    FramePlacement placement;
    PaneSizes paneSizes;
    // With no share stored, the lower pane fits the panel's rows until the
    // window is first shown and active.
    bool fitLowerPane = false;
    // The widths of the caret and mode fields that hold their longest texts.
    int positionFieldWidth = 0;
    int modeFieldWidth = 0;
    // The texts and bar width the fields were last fitted to.
    wxString fittedTexts;
    int fittedBarWidth = -1;
    std::unique_ptr<DiskChangeWatch> diskWatch;
    std::unique_ptr<StatusNote> searchNote;
    std::unique_ptr<FindReplace> findReplace;
    std::unique_ptr<DocumentSymbols> documentSymbols;
    std::unique_ptr<HoverHelp> hoverHelp;
    std::unique_ptr<LabelNavigator> labelNavigator;
    std::unique_ptr<Completion> completion;
    std::unique_ptr<ParameterHints> parameterHints;
    std::unique_ptr<RunCommands> runCommands;

    wxDECLARE_EVENT_TABLE();
};

#endif
