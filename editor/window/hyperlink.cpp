/*
 * Opens web addresses in a browser and gives a static text the look and behaviour of a link. A
 * mouse release enters OnMouseEvent, which calls OpenUrl, shows the menu or posts a
 * wxHyperlinkClickEvent to the parent, as the control's flags say. OpenUrl reaches a browser
 * through the desktop's opener or through StartDetached, which takes a ready list of arguments.
 * The look follows from the visited and bold flags and the stored colours, and changes on screen
 * when UpdateLinkStyle or ShowHoverStyle runs.
 */
#include "window/hyperlink.h"

#include <wx/clipbrd.h>
#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(wxHyperlinkClickEvent, wxHyperlinkEvent);
wxDEFINE_EVENT(wxEVT_HYPERLINK_LEFT, wxHyperlinkClickEvent);
wxDEFINE_EVENT(wxEVT_HYPERLINK_MIDDLE, wxHyperlinkClickEvent);
wxDEFINE_EVENT(wxEVT_HYPERLINK_RIGHT, wxHyperlinkClickEvent);

wxHyperlinkClickEvent::wxHyperlinkClickEvent(wxEventType type, wxObject* generator,
                                             wxWindowID id, const wxString& url,
                                             const wxPoint& where)
    : wxHyperlinkEvent(generator, id, url), position(where)
{
    // The base constructor has set the toolkit's own link event type; replacing it lets handlers
    // tell the three buttons apart.
    SetEventType(type);
}

namespace {

void ReportLinkError(const wxString& message, bool reportErrors)
{
    // When this is off, the false returned by OpenUrl is the only sign of a failure.
    if (reportErrors)
        wxMessageBox(message, _("Hyperlink Error"), wxOK | wxICON_ERROR | wxCENTRE, nullptr);
}

// Full path of a program named with or without a folder, or empty when there
// is no such executable. Checked first because an asynchronous start reports
// success even when the program does not exist.
wxString ResolveProgram(const wxString& program)
{
    if (program.empty())
        return wxString();
    // A name with a separator is taken as a path and not searched for: "bin/view" is checked
    // relative to the current folder, while "view" goes through PATH.
    if (program.Find(wxFILE_SEP_PATH) != wxNOT_FOUND)
        return wxFileName::IsFileExecutable(program) ? program : wxString();
    wxPathList path;
    path.AddEnvList("PATH");
    const wxString found = path.FindAbsoluteValidPath(program);
    return !found.empty() && wxFileName::IsFileExecutable(found) ? found : wxString();
}

// Starts argv without waiting and without any shell, so that nothing in the
// address is interpreted.
bool StartDetached(wxArrayString argv)
{
    if (argv.empty())
        return false;
    // argv is a copy, so the caller's list keeps the name as it was given.
    argv[0] = ResolveProgram(argv[0]);
    if (argv[0].empty())
        return false;
    // These pointers borrow the text held by argv, which must stay unchanged until wxExecute
    // returns. No count is passed, so the null at the end marks where the list stops.
    std::vector<const wchar_t*> args;
    for (const wxString& arg : argv)
        args.push_back(arg.wc_str());
    args.push_back(nullptr);
    return wxExecute(args.data(), wxEXEC_ASYNC) != 0;
}

// The user's preferred browser command: the first entry of BROWSER, which
// may list several commands separated by colons.
wxString RegisteredBrowserCommand()
{
    wxString value;
    wxGetEnv("BROWSER", &value);
    // Without a colon this is the whole value. An unset variable gives an empty command, which
    // becomes an empty program name that StartDetached refuses.
    return value.BeforeFirst(':');
}

// Arguments that open url with a browser command. A placeholder ("%s" as
// BROWSER has it, or "%1") receives the address; otherwise the first word is
// the program and the address is its only argument.
wxArrayString BrowserArguments(const wxString& command, const wxString& url)
{
    if (command.Contains("%1") || command.Contains("%s")) {
        // Split before the address goes in, so an address with spaces or quotes stays one
        // argument: "view -n %s" with "a b" gives view, -n and "a b".
        wxArrayString args = wxCmdLineParser::ConvertStringToArgs(command);
        for (wxString& arg : args) {
            arg.Replace("%1", url);
            arg.Replace("%s", url);
        }
        return args;
    }
    wxString program = command;
    program.Trim(false);
    // Quotes allow a program path with spaces: "/opt/my app/run" -x yields /opt/my app/run.
    // Unquoted, view -x yields view. Words after the program are dropped in both cases.
    if (program.StartsWith("\"")) {
        program.Remove(0, 1);
        const int quote = program.Find('"');
        if (quote > 0)
            program.Truncate(quote);
    } else {
        const int space = program.Find(' ');
        if (space > 0)
            program.Truncate(space);
    }
    wxArrayString args;
    args.push_back(program);
    args.push_back(url);
    return args;
}

} // namespace

bool OpenWithDesktop(const wxString& url)
{
    // This wrapper fits DesktopOpener, which passes the address alone; the toolkit's function also
    // has a flags parameter.
    return wxLaunchDefaultBrowser(url);
}

bool OpenUrl(const wxString& url, const wxString& browserCommand, bool reportErrors,
             bool useShellOpen, const DesktopOpener& openWithDesktop)
{
    // Failures are reported once, by the message below, not by the toolkit.
    wxLogNull quiet;
    // A given command is the only one tried: if it fails, neither the desktop nor BROWSER is used
    // instead.
    if (!browserCommand.empty()) {
        wxArrayString args = wxCmdLineParser::ConvertStringToArgs(browserCommand);
        args.push_back(url);
        if (StartDetached(args))
            return true;
        ReportLinkError(_("Unable to launch specified browser."), reportErrors);
        return false;
    }
    // An empty opener is skipped, since calling an empty std::function throws.
    if (useShellOpen && openWithDesktop && openWithDesktop(url))
        return true;
    if (StartDetached(BrowserArguments(RegisteredBrowserCommand(), url)))
        return true;
    ReportLinkError(_("Unable to launch default browser."), reportErrors);
    return false;
}

wxIMPLEMENT_CLASS(wxHyperlinksCtrl, wxGenericStaticText);

wxBEGIN_EVENT_TABLE(wxHyperlinksCtrl, wxGenericStaticText)
    EVT_MOUSE_EVENTS(wxHyperlinksCtrl::OnMouseEvent)
    EVT_MENU(ID_HYPERLINK_COPY, wxHyperlinksCtrl::OnCopyUrl)
wxEND_EVENT_TABLE()

wxHyperlinksCtrl::wxHyperlinksCtrl(wxWindow* parent, wxWindowID id, const wxString& label,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name, const wxString& address)
    // An address is shown as it is: "&" in a query is no mnemonic.
    : wxGenericStaticText(parent, id, EscapeMnemonics(label), pos, size, style, name),
      url(address.empty() ? label : address),
      linkColour(wxTheColourDatabase->Find("BLUE")),
      visitedColour(wxTheColourDatabase->Find("VIOLET")),
      hoverColour(wxTheColourDatabase->Find("BLUE")),
      pointerCursor(wxCURSOR_HAND)
{
    SetToolTip(url);
    UpdateLinkStyle(true);
}

void wxHyperlinksCtrl::SetLinkColours(const wxColour& normal, const wxColour& visitedLink,
                                      const wxColour& hover)
{
    // Only stored here; the text keeps its present look until a style is next applied.
    linkColour = normal;
    visitedColour = visitedLink;
    hoverColour = hover;
}

void wxHyperlinksCtrl::SetLinkUnderlines(bool normal, bool visitedLink, bool hover)
{
    underlineLink = normal;
    underlineVisited = visitedLink;
    underlineHover = hover;
}

void wxHyperlinksCtrl::UpdateLinkStyle(bool eraseBackground)
{
    // GetFont returns a copy, so the changes count only once SetFont hands it back.
    wxFont font = GetFont();
    SetForegroundColour(visited ? visitedColour : linkColour);
    font.SetUnderlined(visited ? underlineVisited : underlineLink);
    if (bold)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    SetFont(font);
    Refresh(eraseBackground);
}

void wxHyperlinksCtrl::ShowHoverStyle()
{
    // The hover look is the same for visited and unvisited links; UpdateLinkStyle picks between
    // them again when the pointer leaves.
    SetForegroundColour(hoverColour);
    wxFont font = GetFont();
    font.SetUnderlined(underlineHover);
    if (bold)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    SetFont(font);
    Refresh(true);
}

void wxHyperlinksCtrl::OnMouseEvent(wxMouseEvent& event)
{
    // Skipped first, so that the toolkit's own handling still follows whichever branch is taken.
    event.Skip();
    if (event.Dragging())
        return;
    if (event.Entering()) {
        SetCursor(pointerCursor);
        if (hoverEnabled)
            ShowHoverStyle();
    } else if (event.Leaving()) {
        SetCursor(wxNullCursor);
        if (hoverEnabled)
            UpdateLinkStyle(true);
    } else if (event.LeftUp()) {
        if (openOnClick)
            OpenUrl(url, browserCommand, reportErrors, useShellOpen, desktopOpener);
        else
            PostClick(wxEVT_HYPERLINK_LEFT, event.GetPosition());
        // Set on both paths, whatever OpenUrl returned; the colour follows at the next
        // UpdateLinkStyle.
        visited = true;
    } else if (event.RightUp()) {
        if (contextMenuEnabled)
            ShowContextMenu(event.GetPosition());
        else
            PostClick(wxEVT_HYPERLINK_RIGHT, event.GetPosition());
    } else if (event.MiddleUp()) {
        PostClick(wxEVT_HYPERLINK_MIDDLE, event.GetPosition());
    }
}

void wxHyperlinksCtrl::ShowContextMenu(const wxPoint& where)
{
    wxMenu menu;
    menu.Append(ID_HYPERLINK_COPY, "Copy");
    // Blocks until the menu closes, so the menu can live on the stack; choosing "Copy" reaches
    // OnCopyUrl through the event table.
    PopupMenu(&menu, where);
}

void wxHyperlinksCtrl::PostClick(wxEventType type, const wxPoint& where)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // The click is relative to this control, so the control's own position is added: a click at
    // (5, 3) in a link at (100, 20) is reported as (105, 23).
    wxHyperlinkClickEvent click(type, this, GetId(), url, GetPosition() + where);
    // Meant for the parent alone, like a plain mouse event.
    click.StopPropagation();
    // Queues a copy made by Clone, so the local event may go out of scope before the parent
    // handles it.
    wxPostEvent(parent, click);
}

void wxHyperlinksCtrl::OnCopyUrl(wxCommandEvent&)
{
    // Selects the ordinary clipboard, not the X11 primary selection that a middle click pastes.
    wxTheClipboard->UsePrimarySelection(false);
    if (!wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(url));
    wxTheClipboard->Close();
}
