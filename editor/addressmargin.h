// Each statement's microinstruction address, in hexadecimal as the .mic
// file writes it, in a text margin beside the code: on the line where the
// statement starts (its label, if any). The texts are set only when they
// change, so typing costs the margin nothing.
#ifndef KESTREL_ADDRESSMARGIN_H
#define KESTREL_ADDRESSMARGIN_H

#include <utility>
#include <vector>

#include <wx/string.h>

#include "listingreader.h"

class wxStyledTextCtrl;

class AddressMargin {
public:
    // After the line numbers (0) and the check's marks (1); the Assemble
    // highlight is a line background and needs no margin.
    enum { MARGIN = 2 };

    // Sets the margin up on stc, shown and empty.
    explicit AddressMargin(wxStyledTextCtrl& stc);

    void SetShown(bool shown);
    bool IsShown() const { return shown; }

    // Shows the addresses of a listing that is current for the text; an
    // empty one leaves the margin empty. Hidden, the margin stays empty.
    void SetListing(const std::vector<ListingEntry>& listing);
    void Clear() { SetListing({}); }

    // "000A": four upper-case hexadecimal digits.
    static wxString Format(unsigned address);

private:
    // Editor line (from 0) and address, for each line that shows one.
    using LineAddresses = std::vector<std::pair<int, unsigned>>;
    static LineAddresses FirstLines(const std::vector<ListingEntry>& listing);
    int Width() const;

    wxStyledTextCtrl& stc;
    bool shown = true;
    // What the margin shows now, so that an unchanged listing sets nothing.
    LineAddresses texts;
};

#endif
