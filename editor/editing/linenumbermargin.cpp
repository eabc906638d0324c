#include "editing/linenumbermargin.h"

#include <memory>

#include <wx/settings.h>
#include <wx/stc/stc.h>

namespace {
const int kMinDigits = 2;
}

int LineNumberMargin::Digits(int lineCount)
{
    int digits = 1;
    for (int rest = lineCount; rest >= 10; rest /= 10)
        ++digits;
    return digits < kMinDigits ? kMinDigits : digits;
}

int LineNumberMargin::Width(wxStyledTextCtrl& stc, int digits)
{
    // One digit's room more keeps the numbers off the text.
    return stc.TextWidth(wxSTC_STYLE_LINENUMBER, wxString('9', digits + 1));
}

void LineNumberMargin::Attach(wxStyledTextCtrl& stc)
{
    // The control's defaults for the line numbers: black on the face colour
    // of buttons, as the toolkit gives it to the editing component.
    stc.StyleSetForeground(wxSTC_STYLE_LINENUMBER, *wxBLACK);
    stc.StyleSetBackground(wxSTC_STYLE_LINENUMBER,
                           wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE));
    stc.SetMarginType(MARGIN, wxSTC_MARGIN_NUMBER);

    auto digits = std::make_shared<int>(Digits(stc.GetLineCount()));
    stc.SetMarginWidth(MARGIN, Width(stc, *digits));
    // Checked whenever the control refreshes; the width changes only when
    // the number of digits does.
    wxStyledTextCtrl* control = &stc;
    stc.Bind(wxEVT_STC_UPDATEUI, [control, digits](wxStyledTextEvent& event) {
        event.Skip();
        const int now = Digits(control->GetLineCount());
        if (now == *digits)
            return;
        *digits = now;
        control->SetMarginWidth(MARGIN, Width(*control, now));
    });
}
