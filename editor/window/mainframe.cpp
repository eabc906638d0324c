#include "window/mainframe.h"

#include <cerrno>

#include <sys/stat.h>

#include <gtk/gtk.h>

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/html/helpctrl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include "window/about.h"
#include "assemble/assemblerrunner.h"
#include "files/filedroptarget.h"
#include "editing/cachedlook.h"
#include "editing/findreplace.h"
#include "runtime/fontwarmup.h"
#include "window/framegeometry.h"
#include "window/helpwindow.h"
#include "files/instantaccept.h"
#include "editing/gotolinedialog.h"
#include "assemble/errorlist.h"
#include "assemble/errornavigator.h"
#include "check/checkcoordinator.h"
#include "debug/historyview.h"
#include "debug/machineview.h"
#include "debug/testcaselist.h"
#include "debug/runcommands.h"
#include "assist/hoverhelp.h"
#include "assist/labelnavigator.h"
#include "assist/completion.h"
#include "assist/documentsymbols.h"
#include "runtime/languagecatalogs.h"
#include "editing/linenumbermargin.h"
#include "bands/menutoolbar.h"
#include "check/microinstructionpanel.h"
#include "assist/parameterhints.h"
#include "runtime/programpath.h"
#include "bands/rebar.h"
#include "bands/rebarcontainer.h"
#include "bands/rebarheightevent.h"
#include "runtime/resources.h"
#include "runtime/settingsstore.h"
#include "window/sharesplitter.h"
#include "editing/statusnote.h"
#include "language/sourcelanguage.h"
#include "editing/sourcelexer.h"
#include "editing/stc.h"

namespace {
// The geometry group of the settings, which also keeps the pane sizes.
const char kGeometryGroup[] = "MainFrame";
// The smallest pane of a splitter, across or side by side.
const int kMinPane = 120;
// The history below the machine: a few rows at least, and at first this
// share of the pane's height.
const int kMinHistoryPane = 60;
const double kHistoryShare = 0.4;
// The text keeps at least this share of the height at the first start.
const double kMaxFittedLowerShare = 0.6;
// The lower pane grows for the machine's registers and memory no further
// than this: the text keeps some lines.
const double kMaxMachineLowerShare = 0.65;
}

wxBEGIN_EVENT_TABLE(MainFrame, CachedLook<wxRebarFrame>)
    EVT_MENU(wxID_OPEN, MainFrame::OnOpen)
    EVT_MENU(wxID_NEW, MainFrame::OnNew)
    EVT_MENU(wxID_SAVE, MainFrame::OnSave)
    EVT_MENU(wxID_SAVEAS, MainFrame::OnSaveAs)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, MainFrame::OnRecentFile)
    EVT_MENU(wxID_EXIT, MainFrame::OnQuit)
    EVT_MENU(wxID_UNDO, MainFrame::OnEdit)
    EVT_MENU(wxID_REDO, MainFrame::OnEdit)
    EVT_MENU(wxID_CUT, MainFrame::OnEdit)
    EVT_MENU(wxID_COPY, MainFrame::OnEdit)
    EVT_MENU(wxID_PASTE, MainFrame::OnEdit)
    EVT_MENU(wxID_SELECTALL, MainFrame::OnEdit)
    EVT_MENU(wxID_FIND, MainFrame::OnSearch)
    EVT_MENU(wxID_REPLACE, MainFrame::OnSearch)
    EVT_MENU(ID_FIND_NEXT, MainFrame::OnSearch)
    EVT_MENU(ID_FIND_PREVIOUS, MainFrame::OnSearch)
    EVT_MENU(ID_GOTO_LINE, MainFrame::OnGoToLine)
    EVT_MENU(ID_ASSEMBLE, MainFrame::OnAssemble)
    EVT_MENU(ID_NEXT_ERROR, MainFrame::OnGoToError)
    EVT_MENU(ID_PREVIOUS_ERROR, MainFrame::OnGoToError)
    EVT_MENU(ID_CHECK_WHILE_TYPING, MainFrame::OnCheckWhileTyping)
    EVT_MENU(ID_MICROINSTRUCTION, MainFrame::OnShowMicroinstruction)
    EVT_MENU(ID_ADDRESSES, MainFrame::OnShowAddresses)
    EVT_MENU(wxID_HELP, MainFrame::OnHelp)
    EVT_MENU(wxID_ABOUT, MainFrame::OnAbout)
    EVT_MENU_RANGE(ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, MainFrame::OnLanguage)
    EVT_STC_CHARADDED(ID_EDITOR, MainFrame::OnCharAdded)
    EVT_STC_SAVEPOINTREACHED(ID_EDITOR, MainFrame::OnSavePoint)
    EVT_STC_SAVEPOINTLEFT(ID_EDITOR, MainFrame::OnSavePoint)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_LIST_ITEM_ACTIVATED(ID_ERROR_LIST, MainFrame::OnErrorActivated)
    EVT_UPDATE_UI_RANGE(wxID_NEW, wxID_PASTE, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_STATUS_BAR, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_NEXT_ERROR, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_PREVIOUS_ERROR, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_CHECK_WHILE_TYPING, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_MICROINSTRUCTION, MainFrame::OnUpdateUI)
    EVT_UPDATE_UI(ID_ADDRESSES, MainFrame::OnUpdateUI)
    EVT_SIZE(MainFrame::OnSize)
    EVT_ICONIZE(MainFrame::OnIconize)
    EVT_REBAR_HEIGHT(wxID_ANY, MainFrame::OnRebarHeight)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(wxWindow* parent, HelpWindow& helpWindow, int interfaceLanguage)
    : CachedLook(parent, wxID_ANY, _("Kestrel"), wxDefaultPosition, FrameGeometry::DefaultSize(),
                 wxDEFAULT_FRAME_STYLE, "rebarframe"),
      help(helpWindow),
      language(interfaceLanguage),
      fileHistory(9, wxID_FILE1),
      placement(*this)
{
    // The fonts loaded while the toolkit built the window, before the
    // status bar measures the first text.
    FontWarmup::Adopt();
    SetIcons(LoadResourceIcons("APP_ICON"));

    CreateStatusBar(3, wxST_SIZEGRIP, ID_STATUS_BAR, "status_line");
    SizeStatusFields();

    bandContainer = new RebarContainer(this);
    rebar = new wxRebar(bandContainer, wxID_ANY, wxEmptyString);
    wxMenuToolbar* menuToolbar = new wxMenuToolbar(rebar, wxID_ANY, wxEmptyString);
    wxMenuBar* menuBar = CreateMenus();
    wxToolBar* toolBar = CreateTools();

    CreateClientArea();
    checking = std::make_unique<CheckCoordinator>(
        *editor, *microPanel, codec, [this](const wxString& text) { SetStatusText(text, 0); });
    SetupNameHelp();
    runCommands = std::make_unique<RunCommands>(
        *this, *editor, *errorList, codec, [this](const wxString& text) { SetStatusText(text, 0); },
        [this] { return fileName; });
    // Not needed for the first paint, which must not wait for it.
    Bind(wxEVT_PAINT, &MainFrame::OnFirstPaint, this);
    runCommands->AttachTestList(testCaseList);
    runCommands->SetShowPage([this](wxWindow* page) { ShowBesideErrorList(page); });
    diskWatch = std::make_unique<DiskChangeWatch>(*this, *editor, [this](const wxString& path) {
        const bool loaded = codec.Load(*editor, path);
        UpdateTitle();
        // A load sends no change notification.
        checking->TextReplaced();
        runCommands->TextReplaced();
        return loaded;
    });
    searchNote = std::make_unique<StatusNote>(*this, 0, [](int id) {
        return id == wxID_FIND || id == wxID_REPLACE || id == ID_FIND_NEXT
            || id == ID_FIND_PREVIOUS;
    });
    findReplace = std::make_unique<FindReplace>(
        this, *editor, [this](const wxString& text) { searchNote->Show(text); });
    completion = std::make_unique<Completion>(*editor, *documentSymbols);
    parameterHints = std::make_unique<ParameterHints>(*editor);
    // The editor's own keys for these come to the menu first.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { completion->Show(); }, ID_COMPLETE_WORD);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { parameterHints->Show(); }, ID_PARAMETER_HINT);
    // Files dropped from a file manager; the editor also keeps its own
    // dragging of text.
    auto openDropped = [this](const wxString& path) { OpenDroppedFile(path); };
    editor->SetDropTarget(new FileDropTarget(editor, openDropped, editor));
    errorList->SetDropTarget(new FileDropTarget(errorList, openDropped));

    menuToolbar->SetMenuBar(menuBar);
    menuToolbar->SetBeforeOpen([this](wxMenu& menu) { FillMenuOnDemand(menu); });
    menuToolbar->SetSize(menuToolbar->GetButtonsSize());
    rebar->AddBand(menuToolbar, ID_MENU_BAND, true, true);
    SetMenuToolbar(menuToolbar);
    rebar->AddBand(toolBar, ID_TOOL_BAND, true, true);

    UpdateTitle();
    RestoreFramePosition(kGeometryGroup);

    // The sashes are placed by the panes' sizes, so the splitters need theirs first.
    PlaceChildren();
    clientPanel->Layout();
    fitLowerPane = paneSizes.lowerShare < 0;
    if (fitLowerPane) {
        // Fitted to the size the window is first shown at; from then on the
        // share holds like a stored one.
        Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
            event.Skip();
            if (fitLowerPane && event.GetActive())
                CallAfter([this] { fitLowerPane = false; });
        });
    }
    mainSplitter->SetSecondShare(fitLowerPane ? FittedLowerShare() : paneSizes.lowerShare);
    mainSplitter->SplitAtShare(editor, bottomSplitter, wxSPLIT_HORIZONTAL);
    ShowMicroinstructionPanel();

    placement.Show();
    menuToolbar->SetFocus();
    editor->SetFocus();
}

void MainFrame::OnFirstPaint(wxPaintEvent& event)
{
    event.Skip();
    Unbind(wxEVT_PAINT, &MainFrame::OnFirstPaint, this);
    CallAfter([this] { BuildMachineView(); });
}

void MainFrame::BuildMachineView()
{
    if (machineView)
        return;
    // The machine and the history of its run come in together, the history
    // below at a share of the height, so that both keep the pane's width.
    ShareSplitter* debugSplitter = new ShareSplitter(errorSplitter, wxID_ANY, "debugSplitter");
    debugSplitter->SetMinimumPaneSize(kMinHistoryPane);
    machineView = new MachineView(debugSplitter, ID_MACHINE_VIEW);
    historyView = new HistoryView(debugSplitter, ID_HISTORY_VIEW);
    debugSplitter->SetSecondShare(kHistoryShare);
    debugSplitter->SplitAtShare(machineView, historyView, wxSPLIT_HORIZONTAL);
    debugSplitter->Hide();
    debugSplitter->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] { FitHistory(); });
    });
    runCommands->AttachView(machineView);
    runCommands->AttachHistory(historyView);
}

void MainFrame::FitHistory()
{
    // The history goes below the machine where the pane holds both; in a
    // pane too low for that the machine shows alone, and the history comes
    // back once the pane grows.
    auto* split = static_cast<ShareSplitter*>(machineView->GetParent());
    const wxSize size = split->GetClientSize();
    if (!split->IsShown() || size.y <= 0)
        return;
    const bool room = size.y >= machineView->LeastHeight(size.x) + kMinHistoryPane + split->GetSashSize();
    if (room && !split->IsSplit()) {
        historyView->Show();
        split->SplitAtShare(machineView, historyView, wxSPLIT_HORIZONTAL);
    } else if (!room && split->IsSplit()) {
        split->Unsplit(historyView);
    }
}

MachineView* MainFrame::GetMachineView()
{
    BuildMachineView();
    return machineView;
}

HistoryView* MainFrame::GetHistoryView()
{
    BuildMachineView();
    return historyView;
}

bool MainFrame::TryBefore(wxEvent& event)
{
    if (!machineView && event.GetEventType() == wxEVT_MENU)
        BuildMachineView();
    return wxRebarFrame::TryBefore(event);
}

MainFrame::~MainFrame()
{
    // The help window is a top-level window of its own; it goes with us, so
    // that closing the main window still ends the program.
    help.Close();
}

wxMenuBar* MainFrame::CreateMenus()
{
    wxMenuBar* menuBar = new wxMenuBar;
    wxMenu* recentFiles = new wxMenu;
    fileHistory.UseMenu(recentFiles);
    fileHistory.Load(*wxConfigBase::Get());

    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(wxID_NEW, _("&New\tCtrl+N"), _("Create a new source file"));
    fileMenu->Append(wxID_OPEN, _("&Open...\tCtrl+O"), _("Open a saved file"));
    fileMenu->Append(wxID_SAVE, _("&Save\tCtrl+S"), _("Save the current file"));
    fileMenu->Append(wxID_SAVEAS, _("&Save As..."), _("Save the file with another name"));
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_RECENT_FILES, _("Recent Files"), recentFiles);
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_EXIT, _("Exit\tCtrl+Q"), _("Exit Kestrel"));
    menuBar->Append(fileMenu, _("&File"));

    wxMenu* editMenu = new wxMenu;
    editMenu->Append(wxID_UNDO, _("&Undo\tCtrl+Z"), _("Undo the last editing operation"));
    editMenu->Append(wxID_REDO, _("&Redo\tCtrl+Y"), _("Redo the last editing operation"));
    editMenu->AppendSeparator();
    editMenu->Append(wxID_CUT, _("Cu&t\tCtrl+X"),
                     _("Copy the selected text to the clipboard and erase it"));
    editMenu->Append(wxID_COPY, _("&Copy\tCtrl+C"), _("Copy the selected text to the clipboard"));
    editMenu->Append(wxID_PASTE, _("&Paste\tCtrl+V"), _("Paste text from the clipboard"));
    // Ctrl+A is Assemble.
    editMenu->Append(wxID_SELECTALL, _("Select &All\tCtrl+Shift+A"), _("Select the whole text"));
    editMenu->AppendSeparator();
    editMenu->Append(wxID_FIND, _("&Find...\tCtrl+F"), _("Find a text"));
    editMenu->Append(ID_FIND_NEXT, _("Find &Next\tF3"), _("Find the next match of the last search"));
    editMenu->Append(ID_FIND_PREVIOUS, _("Find Pre&vious\tShift+F3"),
                     _("Find the previous match of the last search"));
    editMenu->Append(wxID_REPLACE, _("R&eplace...\tCtrl+H"), _("Find a text and replace it"));
    editMenu->AppendSeparator();
    editMenu->Append(ID_GOTO_LINE, _("&Go to Line...\tCtrl+G"), _("Move to a line by its number"));
    editMenu->Append(ID_GOTO_LABEL, _("Go to &Label...\tCtrl+Shift+G"),
                     _("Move to a label or constant chosen from a list"));
    editMenu->Append(ID_GOTO_DEFINITION, _("Go to &Definition\tF12"),
                     _("Move to where the label or constant at the caret is defined"));
    editMenu->AppendSeparator();
    editMenu->Append(ID_COMPLETE_WORD, _("Complete &Word\tCtrl+Space"),
                     _("Offer the words that can go at the caret"));
    editMenu->Append(ID_PARAMETER_HINT, _("Parameter &Hint\tCtrl+Shift+Space"),
                     _("Show the forms of the call around the caret"));
    menuBar->Append(editMenu, _("&Edit"));

    wxMenu* assemblerMenu = new wxMenu;
    assemblerMenu->Append(ID_ASSEMBLE, _("&Assemble\tCtrl+A"), _("Compile the current file"));
    assemblerMenu->Append(ID_NEXT_ERROR, _("&Next Error\tF4"),
                          _("Go to the line of the next error in the list"));
    assemblerMenu->Append(ID_PREVIOUS_ERROR, _("&Previous Error\tShift+F4"),
                          _("Go to the line of the previous error in the list"));
    assemblerMenu->AppendSeparator();
    // Their marks follow the frame's state (OnUpdateUI); choosing one toggles it.
    assemblerMenu->AppendCheckItem(ID_CHECK_WHILE_TYPING, _("Check While &Typing"),
                                   _("Mark the errors in the text while you type"));
    assemblerMenu->AppendCheckItem(ID_MICROINSTRUCTION, _("&Microinstruction"),
                                   _("Show or hide the microinstruction under the caret"));
    assemblerMenu->AppendCheckItem(ID_ADDRESSES, _("A&ddresses"),
                                   _("Show or hide each statement's address beside the code"));
    menuBar->Append(assemblerMenu, _("&Assembler"));
    menuBar->Append(RunCommands::CreateMenu(), _("&Run"));

    // Filled when first opened (FillMenuOnDemand): finding the catalogs
    // reads folders, which the start need not wait for.
    languageMenu = new wxMenu;
    menuBar->Append(languageMenu, _("&Language"));

    wxMenu* helpMenu = new wxMenu;
    helpMenu->Append(wxID_HELP, _("&Contents...\tF1"), _("Show the help file"));
    helpMenu->Append(wxID_ABOUT, _("&About..."), _("Show information about this program"));
    menuBar->Append(helpMenu, _("&Help"));
    return menuBar;
}

wxToolBar* MainFrame::CreateTools()
{
    struct Tool {
        int id;
        const char* bitmap;
        wxString label;
    };
    const Tool tools[] = {
        {wxID_NEW, "BMP_NEW", _("New")},      {wxID_OPEN, "BMP_OPEN", _("Open")},
        {wxID_SAVE, "BMP_SAVE", _("Save")},   {wxID_SEPARATOR, nullptr, wxString()},
        {wxID_UNDO, "BMP_UNDO", _("Undo")},   {wxID_REDO, "BMP_REDO", _("Redo")},
        {wxID_SEPARATOR, nullptr, wxString()},
        {wxID_CUT, "BMP_CUT", _("Cut")},      {wxID_COPY, "BMP_COPY", _("Copy")},
        {wxID_PASTE, "BMP_PASTE", _("Paste")},
        {wxID_SEPARATOR, nullptr, wxString()},
        {ID_ASSEMBLE, "BMP_ASSEMBLE", _("Assemble")},
        {wxID_SEPARATOR, nullptr, wxString()},
        {ID_RUN_CONTINUE, "BMP_RUN", _("Run / Continue (F5)")},
        {ID_RUN_PAUSE, "BMP_PAUSE", _("Pause (F6)")},
        {ID_RUN_STOP, "BMP_STOP", _("Stop (Shift+F5)")},
        {wxID_SEPARATOR, nullptr, wxString()},
        {ID_RUN_STEP, "BMP_STEP", _("Step (F11)")},
        {ID_RUN_STEP_OVER, "BMP_STEP_OVER", _("Step Over (F8)")},
        {ID_RUN_STEP_OUT, "BMP_STEP_OUT", _("Step Out (Shift+F11)")},
        {ID_RUN_STEP_BACK, "BMP_STEP_BACK", _("Step Back (F7)")},
        {wxID_SEPARATOR, nullptr, wxString()},
        {ID_RUN_TOGGLE_BREAKPOINT, "BMP_BREAKPOINT", _("Toggle Breakpoint (F9)")},
    };
    wxToolBar* toolBar =
        new wxToolBar(rebar, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                      wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxTB_NOALIGN | wxNO_BORDER,
                      "toolbar");
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    for (const Tool& tool : tools) {
        if (tool.id == wxID_SEPARATOR) {
            toolBar->AddSeparator();
            continue;
        }
        wxBitmap bitmap = LoadResourceBitmap(tool.bitmap);
        if (bitmap.IsOk())
            bitmap.SetMask(new wxMask(bitmap, wxColour(255, 0, 255)));
        toolBar->AddTool(tool.id, tool.label, bitmap, tool.label);
    }
    toolBar->Realize();
    TightenToolButtons(toolBar);
    // The band takes its child's size as its minimum.
    toolBar->SetSize(toolBar->GetBestSize());
    return toolBar;
}

void MainFrame::TightenToolButtons(wxToolBar* toolBar)
{
    // The theme pads each button to more than twice its picture's width:
    // with the Run buttons the bar would not fit a window of 640 pixels.
    GtkWidget* bar = GTK_IS_BIN(toolBar->GetHandle()) ? gtk_bin_get_child(GTK_BIN(toolBar->GetHandle())) : nullptr;
    if (!bar || !GTK_IS_TOOLBAR(bar))
        return;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "button { padding-left: 4px; padding-right: 4px; min-width: 0; }", -1, nullptr);
    const int count = gtk_toolbar_get_n_items(GTK_TOOLBAR(bar));
    for (int i = 0; i < count; ++i) {
        GtkWidget* button = gtk_bin_get_child(GTK_BIN(gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), i)));
        if (button && GTK_IS_BUTTON(button))
            gtk_style_context_add_provider(gtk_widget_get_style_context(button), GTK_STYLE_PROVIDER(css),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    g_object_unref(css);
}

void MainFrame::CreateClientArea()
{
    clientPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // The lower pane grows with the window, by the share the user last gave it.
    mainSplitter = new ShareSplitter(clientPanel, wxID_ANY, "splitter");
    // Scroll bars squeezed below their own height make the toolkit complain.
    mainSplitter->SetMinimumPaneSize(kMinPane);
    mainSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
        event.Skip();
        if (event.GetEventObject() == mainSplitter)
            fitLowerPane = false;
    });
    editor = new Stc(mainSplitter, ID_EDITOR);
    SetupEditor(editor);

    // The error list and the microinstruction panel share the lower pane's
    // width by shares, so both stay readable at every size.
    bottomSplitter = new ShareSplitter(mainSplitter, wxID_ANY, "bottomSplitter");
    bottomSplitter->SetMinimumPaneSize(kMinPane);
    bottomSplitter->SetShareLimits(PaneSizes::kMinPanelShare, PaneSizes::kMaxPanelShare);
    microPanel = new MicroinstructionPanel(bottomSplitter, ID_MICROINSTRUCTION_PANEL);
    // The machine's state comes beside the error list once a program runs.
    errorSplitter = new ShareSplitter(bottomSplitter, wxID_ANY, "errorSplitter");
    errorSplitter->SetMinimumPaneSize(kMinPane);
    errorSplitter->SetShareLimits(PaneSizes::kMinMachineShare, PaneSizes::kMaxMachineShare);
    errorList = new ErrorList(errorSplitter, ID_ERROR_LIST);
    testCaseList = new TestCaseList(errorSplitter, ID_TEST_CASE_LIST);
    testCaseList->Hide();
    errorSplitter->Initialize(errorList);

    sizer->Add(mainSplitter, 1, wxEXPAND | wxALL, 0);
    clientPanel->SetSizer(sizer);
}

void MainFrame::SetupNameHelp()
{
    // No address is ever stale: the checking has none while a check is due
    // after lines moved.
    auto addressAt = [this](int line) { return checking->AddressAtLine(line); };
    documentSymbols = std::make_unique<DocumentSymbols>(*editor);
    hoverHelp = std::make_unique<HoverHelp>(*editor, checking->GetDecorator(), *documentSymbols,
                                            addressAt);
    labelNavigator = std::make_unique<LabelNavigator>(*this, *editor, *documentSymbols, addressAt,
                                                      ID_GOTO_DEFINITION, ID_GOTO_LABEL);
}

void MainFrame::SetAssemblerProgram(const wxString& program)
{
    assemblerProgram = program;
    checking->SetAssembler(program);
    runCommands->SetAssembler(program);
}

void MainFrame::FillMenuOnDemand(wxMenu& menu)
{
    if (&menu == languageMenu && menu.GetMenuItemCount() == 0)
        BuildLanguageMenu(&menu);
}

void MainFrame::BuildLanguageMenu(wxMenu* menu)
{
    wxArrayString names;
    EnumerateLanguages(GetDataDir(), names, languageIds);
    // Language names stay as the toolkit gives them, untranslated.
    for (size_t i = 0; i < names.size(); ++i) {
        const int id = ID_LANGUAGE_FIRST + static_cast<int>(i);
        menu->AppendRadioItem(id, names[i]);
        if (languageIds[i] == language)
            menu->Check(id, true);
    }
}

void MainFrame::SetupEditor(Stc* stc)
{
    SourceLexer::Attach(*stc);
    const wxFont font(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxEmptyString, wxFONTENCODING_DEFAULT);
    // StyleSetFont would first measure a letter in the window's own font
    // context, which the control never draws with: a font lookup of its own
    // at every start.
    stc->StyleSetFontAttr(wxSTC_STYLE_DEFAULT, font.GetPointSize(), font.GetFaceName(), false,
                          false, false);
    stc->StyleClearAll();
    for (const SourceLanguage::StyleColour& colour : SourceLanguage::Colours())
        stc->StyleSetForeground(colour.style, colour.foreground);

    stc->SetUseTabs(false);
    stc->SetTabWidth(4);
    stc->SetTabIndents(true);
    stc->SetBackSpaceUnIndents(true);
    stc->SetIndent(4);

    stc->SetSelBackground(true, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    stc->SetSelForeground(true, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    stc->SetCaretWidth(2);
    stc->MarkerDefine(ERROR_MARKER, wxSTC_MARK_BACKGROUND, wxColour(255, 255, 255),
                      wxColour(255, 255, 0));
    LineNumberMargin::Attach(*stc);
    // Scroll bars of their own rather than GTK's overlay indicators, which
    // fade in and out whenever the pointer moves over the text and make the
    // control repaint at every frame for a second after it rests.
    if (GTK_IS_SCROLLED_WINDOW(stc->GetHandle()))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(stc->GetHandle()), FALSE);
    // The title follows the save-point notifications; only checking while
    // typing needs to hear of changes, and only of text coming and going.
    // Loading turns even these off (see DocumentCodec::Load), since the
    // toolkit copies every inserted text into a wide string for the event.
    stc->SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT);
}

// --- Geometry --------------------------------------------------------------

void MainFrame::RestoreFramePosition(const wxString& group)
{
    placement.Restore(*wxConfigBase::Get(), group);
    paneSizes.Read(*wxConfigBase::Get(), group);
}

void MainFrame::SaveFramePosition(const wxString& group)
{
    placement.Save(*wxConfigBase::Get(), group);
    paneSizes.lowerShare = mainSplitter->GetSecondShare();
    if (IsMicroinstructionShown())
        paneSizes.panelShare = bottomSplitter->GetSecondShare();
    if (errorSplitter->IsSplit())
        paneSizes.machineShare = errorSplitter->GetSecondShare();
    paneSizes.Write(*wxConfigBase::Get(), group);
}

// --- Layout ------------------------------------------------------------------

void MainFrame::OnSize(wxSizeEvent&)
{
    PlaceChildren();
}

void MainFrame::PlaceChildren()
{
    if (!rebar || !clientPanel)
        return;
    const wxSize client = GetClientSize();
    const int bands = rebar->GetBarHeight();
    // While the window is being mapped, GTK reports a client area of a pixel
    // or two for a moment; laying out into it would squash the error list.
    if (client.y <= bands)
        return;
    bandContainer->SetSize(0, 0, client.x, bands, wxSIZE_AUTO);
    rebar->SetSize(0, 0, client.x, bands, wxSIZE_AUTO);
    clientPanel->SetSize(0, bands, client.x, client.y - bands, wxSIZE_AUTO);
    if (fitLowerPane && mainSplitter->IsSplit())
        mainSplitter->SetSecondShare(FittedLowerShare());
}

void MainFrame::OnIconize(wxIconizeEvent& event)
{
    // Nothing is laid out while minimised; catch up when restored.
    SendSizeEvent();
    event.Skip();
}

void MainFrame::OnRebarHeight(wxRebarHeightEvent&)
{
    SendSizeEvent();
}

// --- Document --------------------------------------------------------------

void MainFrame::UpdateTitle()
{
    wxString title = "Kestrel - [";
    title += fileName.empty() ? _("Untitled") : fileName;
    if (editor && editor->GetModify())
        title += " *";
    title += "]";
    SetTitle(title);
}

bool MainFrame::QuerySaveChanges()
{
    if (!editor->GetModify())
        return true;
    wxString name = wxFileName(fileName).GetFullName();
    if (name.empty())
        name = _("Untitled");
    const int answer = wxMessageBox(
        wxString::Format(_("'%s' has been modified\n\nDo you want to save the changes?"), name),
        "Kestrel", wxYES_NO | wxCANCEL, nullptr);
    if (answer == wxYES)
        return SaveDocument();
    return answer == wxNO;
}

bool MainFrame::SaveDocument()
{
    if (fileName.empty())
        return SaveDocumentAs();
    return WriteDocument();
}

bool MainFrame::SaveDocumentAs()
{
    wxFileDialog dialog(this, _("Save"), wxEmptyString, wxEmptyString, FileWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    InstantAccept::Apply(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The name sticks even when the write fails, so the next Save retries it;
    // that file does not hold the text, so the document counts as modified
    // even if it was not.
    fileName = dialog.GetPath();
    if (WriteDocument())
        return true;
    if (!editor->GetModify()) {
        editor->MarkDirty();
        UpdateTitle();
    }
    return false;
}

wxString MainFrame::FileWildcard()
{
    // GTK takes "*.*" literally and would hide every file without a dot
    // behind "All files"; the local all-files pattern shows them all.
    wxString wildcard = _("All files|*.*");
    wildcard.Replace("*.*", wxFileSelectorDefaultWildcardStr);
    return wildcard;
}

bool MainFrame::WriteDocument()
{
    if (!diskWatch->ConfirmOverwrite(fileName))
        return false;
    const bool saved = codec.Save(*editor, fileName);
    if (saved)
        diskWatch->Remember(fileName);
    UpdateTitle();
    return saved;
}

bool MainFrame::OpenDocument(const wxString& path)
{
    if (!codec.Load(*editor, path))
        return false;
    fileName = path;
    diskWatch->Remember(path);
    UpdateTitle();
    // A load sends no change notification.
    checking->TextReplaced();
    runCommands->TextReplaced();
    fileHistory.AddFileToHistory(path);
    return true;
}

void MainFrame::OpenStartupFile(const wxString& path)
{
    // Through links: a link to a file not made yet names the new document,
    // and Save creates the file it points to.
    struct stat info;
    if (stat(path.fn_str(), &info) == 0 || errno != ENOENT) {
        // A file that cannot be read was reported; the document stays untitled.
        OpenDocument(path);
        return;
    }
    fileName = path;
    UpdateTitle();
}

bool MainFrame::OpenDroppedFile(const wxString& path)
{
    if (assembling || !QuerySaveChanges())
        return false;
    return OpenDocument(path);
}

void MainFrame::ClearErrorMarker()
{
    editor->ClearErrorMarker();
}

void MainFrame::MarkErrorLine(int line)
{
    // The assembler counts lines from 1, the control from 0.
    editor->MarkErrorLine(line - 1);
}

void MainFrame::OnOpen(wxCommandEvent&)
{
    if (!QuerySaveChanges())
        return;
    wxFileDialog dialog(this, _("Open"), wxEmptyString, wxEmptyString, FileWildcard(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    InstantAccept::Apply(dialog);
    if (dialog.ShowModal() == wxID_OK)
        OpenDocument(dialog.GetPath());
    // The keyboard goes back to the text, whatever the dialogs did with it.
    editor->SetFocus();
}

void MainFrame::OnNew(wxCommandEvent&)
{
    if (!QuerySaveChanges())
        return;
    editor->ClearAll();
    fileName.clear();
    runCommands->TextReplaced();
    diskWatch->Forget();
    codec.Reset();
    editor->SetSavePoint();
    editor->EmptyUndoBuffer();
    UpdateTitle();
    editor->SetFocus();
}

void MainFrame::OnSave(wxCommandEvent&)
{
    SaveDocument();
}

void MainFrame::OnSaveAs(wxCommandEvent&)
{
    SaveDocumentAs();
}

void MainFrame::OnRecentFile(wxCommandEvent& event)
{
    const size_t index = event.GetId() - wxID_FILE1;
    if (index >= fileHistory.GetCount())
        return;
    const wxString path = fileHistory.GetHistoryFile(index);
    if (path.empty() || !QuerySaveChanges())
        return;
    // A file that is gone fails to load and keeps its place in the list.
    OpenDocument(path);
    editor->SetFocus();
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    if (!QuerySaveChanges()) {
        event.Veto();
        return;
    }
    SaveFramePosition(kGeometryGroup);
    SettingsStore::SaveRecentFiles(fileHistory);
    // Now, while there is a window: a store written during the final
    // clean-up has nobody left to report to.
    SettingsStore::Commit();
    event.Skip();
}

// --- Editing -----------------------------------------------------------------

void MainFrame::OnEdit(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case wxID_UNDO: editor->Undo(); break;
    case wxID_REDO: editor->Redo(); break;
    case wxID_CUT: editor->Cut(); break;
    case wxID_COPY: editor->Copy(); break;
    case wxID_PASTE: editor->Paste(); break;
    case wxID_SELECTALL: editor->SelectAll(); break;
    default: break;
    }
}

void MainFrame::OnSearch(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case wxID_FIND: findReplace->ShowFind(); break;
    case wxID_REPLACE: findReplace->ShowReplace(); break;
    case ID_FIND_NEXT: findReplace->FindNext(); break;
    case ID_FIND_PREVIOUS: findReplace->FindPrevious(); break;
    default: break;
    }
}

void MainFrame::OnGoToLine(wxCommandEvent&)
{
    GoToLineDialog::Run(this, *editor);
}

void MainFrame::OnUpdateUI(wxUpdateUIEvent& event)
{
    switch (event.GetId()) {
    case ID_STATUS_BAR:
        UpdateStatusField(1, wxString::Format(_("Line %d, Column %d"), editor->GetCurrentLine(),
                                              editor->GetColumn(editor->GetCurrentPos())));
        UpdateStatusField(2, editor->GetOvertype() ? _("Overwrite") : _("Insert"));
        if (StatusBarHasRoom())
            FitNoteField();
        break;
    case wxID_SAVE: event.Enable(editor->GetModify()); break;
    case wxID_UNDO: event.Enable(editor->CanUndo()); break;
    case wxID_REDO: event.Enable(editor->CanRedo()); break;
    case wxID_CUT:
    case wxID_COPY: event.Enable(editor->GetSelectionStart() != editor->GetSelectionEnd()); break;
    case ID_NEXT_ERROR:
    case ID_PREVIOUS_ERROR: event.Enable(ErrorNavigator(*errorList, *editor).CanMove()); break;
    case ID_CHECK_WHILE_TYPING: event.Check(checking->IsChecking()); break;
    case ID_MICROINSTRUCTION: event.Check(IsMicroinstructionShown()); break;
    case ID_ADDRESSES: event.Check(checking->AreAddressesShown()); break;
    default: break;
    }
}

wxStatusBar* MainFrame::OnCreateStatusBar(int number, long style, wxWindowID id,
                                          const wxString& name)
{
    wxStatusBar* bar = new CachedLook<wxStatusBar>(this, id, style, name);
    bar->SetFieldsCount(number);
    return bar;
}

void MainFrame::SizeStatusFields()
{
    // At least as wide as ever, and wide enough for the longest text in
    // this language: a caret far down a very long file, and either mode.
    const wxString position = wxString::Format(_("Line %d, Column %d"), 9999999, 99999);
    positionFieldWidth = StatusFieldWidth({position}, 140);
    modeFieldWidth = StatusFieldWidth({_("Insert"), _("Overwrite")}, 100)
                     + GetStatusBar()->GetSize().y;  // the size grip
    const int widths[] = {-1, positionFieldWidth, modeFieldWidth};
    SetStatusWidths(3, widths);
}

void MainFrame::FitNoteField()
{
    wxStatusBar* bar = GetStatusBar();
    const wxString note = bar->GetStatusText(0);
    const wxString texts = note + "\n" + bar->GetStatusText(1) + "\n" + bar->GetStatusText(2);
    const int barWidth = bar->GetClientSize().x;
    // Idle time comes often; most of the time nothing changed.
    if (texts == fittedTexts && barWidth == fittedBarWidth)
        return;
    fittedTexts = texts;
    fittedBarWidth = barWidth;
    const int needed = note.empty() ? 0 : StatusFieldWidth({note}, 0);
    int widths[] = {-1, positionFieldWidth, modeFieldWidth};
    if (needed > barWidth - positionFieldWidth - modeFieldWidth) {
        // The caret's place and the mode need no more than their texts now.
        widths[1] = StatusFieldWidth({bar->GetStatusText(1)}, 0);
        widths[2] = StatusFieldWidth({bar->GetStatusText(2)}, 0) + bar->GetSize().y;
    }
    if (bar->GetStatusWidth(1) != widths[1] || bar->GetStatusWidth(2) != widths[2])
        SetStatusWidths(3, widths);
    const bool cut = needed > barWidth - widths[1] - widths[2];
    if (!cut)
        bar->UnsetToolTip();
    else if (bar->GetToolTipText() != note)
        bar->SetToolTip(note);
}

int MainFrame::StatusFieldWidth(std::initializer_list<wxString> texts, int minimum) const
{
    wxStatusBar* bar = GetStatusBar();
    int width = minimum;
    for (const wxString& text : texts)
        width = std::max(width, bar->GetTextExtent(text).x + 2 * bar->GetBorderX() + 12);
    return width;
}

void MainFrame::UpdateStatusField(int field, const wxString& text)
{
    // Idle time comes often; repaint the field only when its text changes.
    if (GetStatusBar()->GetStatusText(field) != text && StatusBarHasRoom())
        SetStatusText(text, field);
}

bool MainFrame::StatusBarHasRoom() const
{
    // Until the window has its size, the bar is too narrow for its fixed
    // fields, and repainting one would ask for a rectangle of negative width.
    wxStatusBar* bar = GetStatusBar();
    for (int field = 0; field < bar->GetFieldsCount(); ++field) {
        wxRect rect;
        if (!bar->GetFieldRect(field, rect) || rect.width <= 0 || rect.height <= 0)
            return false;
    }
    return true;
}

void MainFrame::OnCharAdded(wxStyledTextEvent& event)
{
    const int line = editor->GetCurrentLine();
    ClearErrorMarker();
    if (event.GetKey() == '\n' && line > 0) {
        // Spaces only, so the indentation in columns is also its length.
        const int indentation = editor->GetLineIndentation(line - 1);
        editor->SetLineIndentation(line, indentation);
        editor->GotoPos(editor->PositionFromLine(line) + indentation);
    }
}

void MainFrame::OnSavePoint(wxStyledTextEvent&)
{
    // The star is all the title shows of the text, and it changes only here.
    UpdateTitle();
}

CheckRunner& MainFrame::GetCheckRunner()
{
    return checking->GetRunner();
}

CheckDecorator& MainFrame::GetCheckDecorator()
{
    return checking->GetDecorator();
}

// A toggle, as the two below: the mark in the menu shows the state, not the
// other way round.
void MainFrame::OnCheckWhileTyping(wxCommandEvent&)
{
    checking->SetChecking(!checking->IsChecking());
}

void MainFrame::OnShowAddresses(wxCommandEvent&)
{
    checking->SetAddressesShown(!checking->AreAddressesShown());
}

bool MainFrame::IsMicroinstructionShown() const
{
    return bottomSplitter->IsSplit();
}

void MainFrame::OnShowMicroinstruction(wxCommandEvent&)
{
    if (IsMicroinstructionShown()) {
        // Shown again at the share it had.
        paneSizes.panelShare = bottomSplitter->GetSecondShare();
        bottomSplitter->Unsplit(microPanel);
        return;
    }
    ShowMicroinstructionPanel();
    checking->UpdateMicroinstruction();
}

void MainFrame::ShowMicroinstructionPanel()
{
    bottomSplitter->SetSecondShare(paneSizes.panelShare);
    bottomSplitter->SplitAtShare(errorSplitter, microPanel, wxSPLIT_VERTICAL);
}

void MainFrame::ShowBesideErrorList(wxWindow* page)
{
    // The machine view or the test cases beside the error list, one at a
    // time in the same place: at the share the user last gave it, or at
    // first at the width the machine view asks for; the user's sash stays
    // where it is.
    if (errorSplitter->GetWindow2() == page)
        return;
    if (wxWindow* shown = errorSplitter->GetWindow2()) {
        errorSplitter->ReplaceWindow(shown, page);
        shown->Hide();
        page->Show();
    } else {
        double share = paneSizes.machineShare;
        if (share <= 0) {
            // While debugging the error list matters less: it keeps its least.
            const int shared = errorSplitter->GetClientSize().x - errorSplitter->GetSashSize();
            const int room = shared - errorSplitter->GetMinimumPaneSize();
            const int wanted = (machineView ? machineView : page)->GetBestSize().x;
            const int width = std::max(errorSplitter->GetMinimumPaneSize(), std::min(wanted, room));
            share = shared > 0 ? static_cast<double>(width) / shared : PaneSizes::kMaxMachineShare;
        }
        errorSplitter->SetSecondShare(share);
        errorSplitter->SplitAtShare(errorList, page, wxSPLIT_VERTICAL);
        paneSizes.machineShare = errorSplitter->GetSecondShare();
    }
    if (!machineView || (page != machineView && page != machineView->GetParent()))
        return;
    // A lower pane too low for the registers, the memory and the history's
    // least grows, as far as the text keeps most of its room; the history
    // gives the machine what it needs of their height.
    const int width = errorSplitter->GetClientSize().x - errorSplitter->GetSashPosition() - errorSplitter->GetSashSize();
    const int shared = mainSplitter->GetClientSize().y - mainSplitter->GetSashSize();
    ShareSplitter* debugSplitter = page == machineView ? nullptr : static_cast<ShareSplitter*>(page);
    const int below = debugSplitter ? kMinHistoryPane + debugSplitter->GetSashSize() : 0;
    const int need = machineView->LeastHeight(width);
    int lower = bottomSplitter->GetSize().y;
    if (shared > 0 && lower < need + below) {
        fitLowerPane = false;
        mainSplitter->SetSecondShare(std::min(kMaxMachineLowerShare, static_cast<double>(need + below) / shared));
        lower = static_cast<int>(shared * mainSplitter->GetSecondShare());
    }
    // Where even that leaves the machine short, the history keeps no more
    // than its least.
    const int room = lower - (debugSplitter ? debugSplitter->GetSashSize() : 0);
    if (debugSplitter && room > 0 && room * (1 - kHistoryShare) < need)
        debugSplitter->SetSecondShare(std::max(static_cast<double>(kMinHistoryPane), static_cast<double>(room - need)) / room);
    if (debugSplitter)
        CallAfter([this] { FitHistory(); });
}

double MainFrame::FittedLowerShare() const
{
    const int shared = mainSplitter->GetClientSize().y - mainSplitter->GetSashSize();
    if (shared <= 0)
        return PaneSizes::kDefaultLowerShare;
    const double fitted = static_cast<double>(microPanel->FullHeight()) / shared;
    return std::min(kMaxFittedLowerShare, std::max(PaneSizes::kDefaultLowerShare, fitted));
}

// --- Assembler, language, help -------------------------------------------------

void MainFrame::OnAssemble(wxCommandEvent&)
{
    if (!SaveDocument())
        return;
    ClearErrorMarker();
    errorList->DeleteAllItems();

    AssemblerRunner runner(assemblerProgram);
    assembling = true;
    const int result = runner.Run(fileName, this);
    assembling = false;
    if (runner.WasCloseRequested()) {
        Close();
        return;
    }
    // The save dialog and a progress box take the keyboard away; it belongs
    // in the text afterwards.
    editor->SetFocus();
    if (result != 0) {
        ShowAssemblerFailure(runner);
        return;
    }
    const wxArrayString& errors = runner.GetErrorLines();
    if (errors.empty()) {
        wxMessageBox(_("File compiled successfully"), "Kestrel", wxOK | wxICON_INFORMATION, this);
        return;
    }
    // In the order printed: first-pass messages come before second-pass ones.
    errorList->ShowErrors(errors, runner.GetMoreErrorCount());
    MarkErrorLine(errorList->FirstErrorLine());
}

void MainFrame::ShowAssemblerFailure(const AssemblerRunner& runner)
{
    if (runner.WasCancelled()) {
        wxMessageBox(runner.GetFailureReason(), "Kestrel", wxOK | wxICON_INFORMATION, this);
        return;
    }
    wxMessageDialog box(this, _("Error calling tarnic.exe"), "Kestrel", wxOK | wxICON_ERROR);
    box.SetExtendedMessage(runner.GetFailureReason());
    box.ShowModal();
}

void MainFrame::OnGoToError(wxCommandEvent& event)
{
    ErrorNavigator navigator(*errorList, *editor);
    if (event.GetId() == ID_NEXT_ERROR)
        navigator.Next();
    else
        navigator.Previous();
}

void MainFrame::OnErrorActivated(wxListEvent& event)
{
    MarkErrorLine(AssemblerRunner::LineNumber(errorList->GetItemText(event.GetIndex(), 0)));
}

void MainFrame::OnLanguage(wxCommandEvent& event)
{
    const size_t index = static_cast<size_t>(event.GetId() - ID_LANGUAGE_FIRST);
    if (index >= languageIds.size())
        return;
    // Applied at the next start, when the locale is set up from this key.
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("lang", static_cast<long>(languageIds[index]));
    SettingsStore::Commit();
    const int answer = wxMessageBox(_("The change of language will take effect the next time "
                                      "you start the application\nDo you want to exit now?"),
                                    "Kestrel", wxYES_NO | wxICON_QUESTION, nullptr);
    if (answer == wxYES)
        Close(false);
}

void MainFrame::OnHelp(wxCommandEvent&)
{
    help.Display(this);
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    DAbout about(this);
    about.ShowModal();
}
