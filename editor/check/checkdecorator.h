// Marks what a background check found in the editor: a squiggle under each
// error line and each unrecognised character, a mark in the margin, and the
// message as a tip when the pointer rests on either. The tip goes when the
// pointer leaves the text, on any key and when the window is deactivated.
// It uses indicators and markers of its own, so the Assemble command's
// highlight is never touched.
#ifndef KESTREL_CHECKDECORATOR_H
#define KESTREL_CHECKDECORATOR_H

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "check/checkreport.h"
#include "editing/dwelltip.h"

class wxStyledTextCtrl;
class wxStyledTextEvent;

class CheckDecorator {
public:
    enum {
        ERROR_INDICATOR = 8,
        WARNING_INDICATOR = 9,
        ERROR_MARK = 2,
        WARNING_MARK = 3
    };

    explicit CheckDecorator(wxStyledTextCtrl& stc);
    ~CheckDecorator();
    CheckDecorator(const CheckDecorator&) = delete;
    CheckDecorator& operator=(const CheckDecorator&) = delete;

    void Show(const std::vector<CheckReport::Diagnostic>& diagnostics);
    void Clear();
    // The same in slices, so that a key pressed meanwhile never waits for
    // tens of thousands of marks: BeginShow takes the old marks away, then
    // each ShowSome adds at most count more of the same diagnostics, the
    // lines on screen first, and says whether all are shown.
    void BeginShow(const std::vector<CheckReport::Diagnostic>& diagnostics);
    bool ShowSome(const std::vector<CheckReport::Diagnostic>& diagnostics, std::size_t count);

    // The message of the decoration at a document position, empty if none.
    wxString MessageAt(int pos) const;
    // The messages of the marks on a line, one per text line; also for a
    // line with no character to squiggle.
    wxString MessagesOnLine(int line) const;
    // The document line drawn at a height in the control, -1 below the last.
    int LineAtY(int y) const;
    // The text of the tip on show, empty when there is none.
    wxString GetTip() const;

private:
    void OnDwellStart(wxStyledTextEvent& event);

    wxStyledTextCtrl& stc;
    // Indexed by the indicator value less one; indicators move with the
    // text, so a message stays with its squiggle while the user types.
    std::vector<wxString> messages;
    // Margin mark handle and message index, for each message: markers move
    // with their lines as indicators do with their text.
    std::vector<std::pair<int, std::size_t>> markMessages;
    // The showing under way: the diagnostic it started from and how many
    // are shown, the line of the last error, and each line's mark.
    std::size_t showFrom = 0;
    std::size_t shownCount = 0;
    int lastLine = -1;
    std::map<int, int> lineMark;
    DwellTip tip;
};

#endif
