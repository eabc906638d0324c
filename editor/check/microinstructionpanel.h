// The microinstruction under the caret, as the machine sees it: address,
// control word and constant of the statement that holds the caret, and every
// field of the word with its bits, its value and its meaning. It reads the
// latest background listing and says so when it has nothing current to show.
#ifndef KESTREL_MICROINSTRUCTIONPANEL_H
#define KESTREL_MICROINSTRUCTIONPANEL_H

#include <string>
#include <vector>

#include <wx/panel.h>

#include "check/listingreader.h"

class wxListCtrl;
class wxStaticText;

class MicroinstructionPanel : public wxPanel {
public:
    enum class State { Off, Checking, Failed, SecondPassStopped, Ready };

    MicroinstructionPanel(wxWindow* parent, wxWindowID id);

    // A new listing, or a state in which there is none to show.
    void SetListing(const std::vector<ListingEntry>& listing);
    void SetState(State state);
    State GetState() const { return state; }

    // Shows the statement that holds the caret: line counted from 1, the
    // line's text and the caret's byte column in it.
    void ShowCaret(int line, const std::string& lineText, int column);

    // What the panel shows now: the heading text (unwrapped) and, when a
    // statement is shown, its entry; for tests and screen readers alike.
    wxString GetHeading() const;
    wxStaticText* GetHeadingControl() const { return heading; }
    const ListingEntry* GetShownEntry() const;
    wxListCtrl* GetFieldList() const { return fields; }

    // Which of the microinstructions on a line holds the caret: the number
    // of statements other than directives that a ";" ends before it,
    // outside comments.
    static std::size_t StatementIndex(const std::string& lineText, int column);

    // The height in which the panel shows a one-line heading and every field
    // of a microinstruction.
    int FullHeight();

    // The whole text of the cell at a point of the field list's rows
    // (in their own window's coordinates) when the cell cuts it; else empty.
    wxString CutTextAt(const wxPoint& point) const;
    // The window that draws the field list's rows.
    wxWindow* GetRowsWindow() const { return rows; }

private:
    void ShowEntry(long index);
    void ShowMessage(const wxString& message);
    void SetHeading(const wxString& text);
    void WrapHeading();
    // Narrow columns fit their texts; the last one takes the rest.
    void FitColumns();
    // What a cell needs to show text whole.
    int CellWidth(const wxString& text) const;
    void OnSize(wxSizeEvent& event);

    std::vector<ListingEntry> entries;
    State state = State::Checking;
    long shown = -2;  // index of the shown entry, -1 for none, -2 for not yet drawn
    ListingEntry shownEntry{};  // what the fields show, while shownValid
    bool shownValid = false;
    int caretLine = 0;
    std::string caretText;
    int caretColumn = 0;
    wxStaticText* heading = nullptr;
    // The heading as set, before wrapping to the panel's width.
    wxString headingText;
    int wrappedWidth = -1;
    // Whether the panel has been given a size of its own yet.
    bool sized = false;
    // The part of the full height that the theme's font and metrics make,
    // or -1 until measured.
    int themedHeight = -1;
    wxListCtrl* fields = nullptr;
    wxWindow* rows = nullptr;
};

#endif
