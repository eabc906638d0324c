/*
 * Turns a list of check diagnostics into indicators and margin markers in a styled text control,
 * and turns a pointer position back into message text. The link between the two is the indicator
 * value: Show stores each message in a vector and paints its range with the message's one-based
 * index, which the lookups read back. Show begins with Clear, so the vector and the painted values
 * always come from the same check. The dwell handlers bound in the constructor use the lookups to
 * open a call tip, and do nothing while no messages are held.
 */
#include "checkdecorator.h"

#include <wx/stc/stc.h>

namespace {
const int kDwellMs = 400;
const int kSymbolMargin = 1;
}

CheckDecorator::CheckDecorator(wxStyledTextCtrl& control) : stc(control)
{
    // The pixmap squiggle draws in one go rather than stroke by stroke.
    stc.IndicatorSetStyle(ERROR_INDICATOR, wxSTC_INDIC_SQUIGGLEPIXMAP);
    stc.IndicatorSetForeground(ERROR_INDICATOR, wxColour(220, 0, 0));
    stc.IndicatorSetStyle(WARNING_INDICATOR, wxSTC_INDIC_SQUIGGLEPIXMAP);
    stc.IndicatorSetForeground(WARNING_INDICATOR, wxColour(230, 140, 0));
    stc.MarkerDefine(ERROR_MARK, wxSTC_MARK_CIRCLE, wxColour(160, 0, 0), wxColour(230, 40, 40));
    stc.MarkerDefine(WARNING_MARK, wxSTC_MARK_SHORTARROW, wxColour(150, 90, 0),
                     wxColour(250, 180, 40));
    // The mask is extended rather than replaced, so markers the margin already displays stay
    // visible.
    stc.SetMarginMask(kSymbolMargin, stc.GetMarginMask(kSymbolMargin)
                                         | (1 << ERROR_MARK) | (1 << WARNING_MARK));
    // Scintilla sends no dwell events until a dwell time is set.
    stc.SetMouseDwellTime(kDwellMs);
    stc.Bind(wxEVT_STC_DWELLSTART, &CheckDecorator::OnDwellStart, this);
    stc.Bind(wxEVT_STC_DWELLEND, &CheckDecorator::OnDwellEnd, this);
}

// The handlers are bound with this object's address, so they must go before it does; the control
// therefore has to outlive the decorator.
CheckDecorator::~CheckDecorator()
{
    stc.Unbind(wxEVT_STC_DWELLSTART, &CheckDecorator::OnDwellStart, this);
    stc.Unbind(wxEVT_STC_DWELLEND, &CheckDecorator::OnDwellEnd, this);
}

void CheckDecorator::Clear()
{
    const int length = stc.GetLength();
    for (int indicator : {ERROR_INDICATOR, WARNING_INDICATOR}) {
        stc.SetIndicatorCurrent(indicator);
        stc.IndicatorClearRange(0, length);
    }
    // Show stores a message before it adds a marker, so an empty vector means there are no markers
    // to delete.
    if (!messages.empty()) {
        stc.MarkerDeleteAll(ERROR_MARK);
        stc.MarkerDeleteAll(WARNING_MARK);
    }
    messages.clear();
}

void CheckDecorator::Show(const std::vector<CheckReport::Diagnostic>& diagnostics)
{
    Clear();
    const int length = stc.GetLength();
    int lastLine = -1;
    for (const CheckReport::Diagnostic& diagnostic : diagnostics) {
        // Diagnostics count lines from 1, the control from 0.
        const int line = diagnostic.line - 1;
        // Several errors on one line share one squiggle and one tip.
        if (!diagnostic.warning && line == lastLine && !messages.empty()) {
            messages.back() += "\n" + diagnostic.message;
            continue;
        }
        messages.push_back(diagnostic.message);
        const int indicator = diagnostic.warning ? WARNING_INDICATOR : ERROR_INDICATOR;
        // The text may be shorter than the reported range: with a length of 10, a range of 8 to 14
        // becomes 8 to 10.
        int start = std::min(diagnostic.start, length);
        int end = std::min(diagnostic.end, length);
        // A line with nothing on it (an error at the very end) still shows one.
        if (end <= start && !diagnostic.warning) {
            start = stc.PositionFromLine(line);
            end = std::min(start + 1, length);
        }
        stc.SetIndicatorCurrent(indicator);
        // The value is the message's index plus one, since 0 means no indicator: the third message
        // is painted as 3 and read back as messages[2].
        stc.SetIndicatorValue(static_cast<int>(messages.size()));
        stc.IndicatorFillRange(start, end - start);
        // A line that already has the error mark gets no further mark, so a warning there shows
        // only its squiggle.
        if (!(stc.MarkerGet(line) & (1 << ERROR_MARK)))
            stc.MarkerAdd(line, diagnostic.warning ? WARNING_MARK : ERROR_MARK);
        if (!diagnostic.warning)
            lastLine = line;
    }
}

// Errors are looked up first, so where both kinds overlap the error's message wins.
wxString CheckDecorator::MessageAt(int pos) const
{
    if (pos < 0)
        return wxString();
    for (int indicator : {ERROR_INDICATOR, WARNING_INDICATOR}) {
        const int value = stc.IndicatorValueAt(indicator, pos);
        if (value > 0 && static_cast<std::size_t>(value) <= messages.size())
            return messages[value - 1];
    }
    return wxString();
}

wxString CheckDecorator::MessagesOnLine(int line) const
{
    wxString text;
    // A squiggle repeats its value at every position it covers; remembering the last one adds its
    // message once, not once per character.
    int previous = 0;
    const int end = stc.GetLineEndPosition(line);
    for (int pos = stc.PositionFromLine(line); pos < end; ++pos) {
        for (int indicator : {ERROR_INDICATOR, WARNING_INDICATOR}) {
            const int value = stc.IndicatorValueAt(indicator, pos);
            if (value > 0 && value != previous && static_cast<std::size_t>(value) <= messages.size()) {
                if (!text.empty())
                    text += "\n";
                text += messages[value - 1];
                previous = value;
            }
        }
    }
    return text;
}

void CheckDecorator::OnDwellStart(wxStyledTextEvent& event)
{
    event.Skip();
    if (messages.empty())
        return;
    int pos = event.GetPosition();
    wxString text = MessageAt(pos);
    // Over the margin there is no text position: the mark's line tells.
    if (text.empty() && pos < 0 && event.GetX() >= 0) {
        // The margins lie left of the text, so an x below the sum of their widths is over one of
        // them.
        int margins = 0;
        for (int margin = 0; margin < 5; ++margin)
            margins += stc.GetMarginWidth(margin);
        if (event.GetX() < margins) {
            const int line = stc.GetFirstVisibleLine() + event.GetY() / stc.TextHeight(0);
            const int docLine = stc.DocLineFromVisible(line);
            if (docLine < stc.GetLineCount()) {
                text = MessagesOnLine(docLine);
                // The tip needs a real position to attach to, and the event gave a negative one.
                pos = stc.PositionFromLine(docLine);
            }
        }
    }
    if (!text.empty())
        stc.CallTipShow(pos, text);
}

void CheckDecorator::OnDwellEnd(wxStyledTextEvent& event)
{
    event.Skip();
    if (stc.CallTipActive())
        stc.CallTipCancel();
}
