// The list of the assembler's error lines under the editor: a line-number
// column and a message column that takes the rest of the width, a cut
// message showing whole in a tip. The control is virtual: it asks for the
// text of the rows it draws, so that showing thousands of errors costs no
// more than showing a few.
#ifndef KESTREL_ERRORLIST_H
#define KESTREL_ERRORLIST_H

#include <cstddef>

#include <wx/arrstr.h>
#include <wx/listctrl.h>

class ErrorList : public wxListCtrl {
public:
    ErrorList(wxWindow* parent, wxWindowID id);

    // Shows errorLines ("error:<line>:<message>", in the order printed) and,
    // when more is not 0, a last row saying how many more were not listed.
    void ShowErrors(const wxArrayString& errorLines, std::size_t more);

    // The line number of the first error, 0 when there is none or it has no
    // number.
    int FirstErrorLine() const;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    wxString MoreText() const;
    void FitMessageColumn();

    wxArrayString lines;
    std::size_t more = 0;
};

#endif
