// The microinstruction under the caret, as the machine sees it: address,
// control word and constant of the statement that holds the caret, and every
// field of the word with its bits, its value and its meaning. It reads the
// latest background listing and says so when it has nothing current to show.
#ifndef KESTREL_MICROINSTRUCTIONPANEL_H
#define KESTREL_MICROINSTRUCTIONPANEL_H

#include <string>
#include <vector>

#include <wx/panel.h>

#include "listingreader.h"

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

    // What the panel shows now: the heading text and, when a statement is
    // shown, its entry; for tests and screen readers alike.
    wxString GetHeading() const;
    const ListingEntry* GetShownEntry() const;
    wxListCtrl* GetFieldList() const { return fields; }

    // Which of the microinstructions on a line holds the caret: the number
    // of statements other than directives that a ";" ends before it,
    // outside comments.
    static std::size_t StatementIndex(const std::string& lineText, int column);

private:
    void ShowEntry(long index);
    void ShowMessage(const wxString& message);

    std::vector<ListingEntry> entries;
    State state = State::Checking;
    long shown = -2;  // index of the shown entry, -1 for none, -2 for not yet drawn
    ListingEntry shownEntry{};  // what the fields show, while shownValid
    bool shownValid = false;
    int caretLine = 0;
    std::string caretText;
    int caretColumn = 0;
    wxStaticText* heading = nullptr;
    wxListCtrl* fields = nullptr;
};

#endif
