// Each statement's microinstruction address, in hexadecimal as the .mic
// file writes it, in a text margin beside the code: on the line where the
// statement starts (its label, if any). Only the lines on screen carry
// their texts, set when the listing changes or the view moves: every text
// set costs the control a redraw, so a whole microprogram's would hold up
// typing at the end of every check.
#ifndef KESTREL_ADDRESSMARGIN_H
#define KESTREL_ADDRESSMARGIN_H

#include <utility>
#include <vector>

#include <wx/string.h>

#include "check/listingreader.h"

class wxSizeEvent;
class wxStyledTextCtrl;
class wxStyledTextEvent;

class AddressMargin {
public:
    // After the line numbers (0) and the check's marks (1); the Assemble
    // highlight is a line background and needs no margin.
    enum { MARGIN = 2 };

    // Sets the margin up on stc, shown and empty.
    explicit AddressMargin(wxStyledTextCtrl& stc);
    ~AddressMargin();
    AddressMargin(const AddressMargin&) = delete;
    AddressMargin& operator=(const AddressMargin&) = delete;

    void SetShown(bool shown);
    bool IsShown() const { return shown; }

    // Shows the addresses of a listing that is current for the text; an
    // empty one leaves the margin empty. Hidden, the margin stays empty.
    void SetListing(const std::vector<ListingEntry>& listing);
    void Clear() { SetListing({}); }

    // Lines came (added > 0) or went from the given line on; the control
    // moves the texts with their lines. Call it before ForgetFrom.
    void LinesMoved(int line, int added);
    // Takes the addresses from a line (from 0) on away at once.
    void ForgetFrom(int line);

    // "000A": four upper-case hexadecimal digits.
    static wxString Format(unsigned address);

private:
    // Editor line (from 0) and address, for each line that shows one.
    using LineAddresses = std::vector<std::pair<int, unsigned>>;
    static LineAddresses FirstLines(const std::vector<ListingEntry>& listing);
    int Digit() const;
    int Width() const;
    void OnUpdateUI(wxStyledTextEvent& event);
    void OnSize(wxSizeEvent& event);
    // Gives the lines on screen their texts and takes them from the lines
    // that left it.
    void Fill();
    void ClearFilled();

    wxStyledTextCtrl& stc;
    bool shown = true;
    // The addresses of the current listing; empty while there is none.
    LineAddresses addresses;
    // The lines that carry a text, in order.
    std::vector<int> filled;
    // The lines on screen at the last Fill.
    std::pair<int, int> filledRange{0, -1};
};

#endif
