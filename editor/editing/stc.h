// The source editor control.
#ifndef KESTREL_STC_H
#define KESTREL_STC_H

#include <wx/stc/stc.h>

#include "editing/cachedlook.h"

// The Assemble command's marker: a yellow line background on the line of
// an assembler error. The marks of checking while typing use other numbers
// (see CheckDecorator).
enum { ERROR_MARKER = 1 };

// Its font and colours, which every paint asks for, are read once.
class Stc : public CachedLook<wxStyledTextCtrl> {
public:
    Stc(wxWindow* parent, wxWindowID id);

    // Removing the marker visits every line of the document, so it is done
    // only when a line may carry it: typing and clicking stay cheap in a
    // long document.
    void ClearErrorMarker();
    // Marks line (counted from 0) alone; a line outside the document marks
    // nothing.
    void MarkErrorLine(int line);
    // Leaves the save point as an edit would, without changing the text:
    // Save is enabled and closing asks. Undo goes back to the save point.
    void MarkDirty() override;

private:
    // Characters that fonts draw with no width at all are drawn as a named
    // box instead, as control characters are.
    void ShowInvisibleCharacters();
    void OnLeftDown(wxMouseEvent& event);

    // A line may carry the error marker.
    bool errorMarked = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
