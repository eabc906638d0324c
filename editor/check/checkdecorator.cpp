#include "check/checkdecorator.h"

#include <algorithm>

#include <wx/stc/stc.h>

namespace {
const int kDwellMs = 400;
const int kSymbolMargin = 1;
}

CheckDecorator::CheckDecorator(wxStyledTextCtrl& control)
    : stc(control), tip(control)
{
    // The pixmap squiggle draws in one go rather than stroke by stroke.
    stc.IndicatorSetStyle(ERROR_INDICATOR, wxSTC_INDIC_SQUIGGLEPIXMAP);
    stc.IndicatorSetForeground(ERROR_INDICATOR, wxColour(220, 0, 0));
    stc.IndicatorSetStyle(WARNING_INDICATOR, wxSTC_INDIC_SQUIGGLEPIXMAP);
    stc.IndicatorSetForeground(WARNING_INDICATOR, wxColour(230, 140, 0));
    stc.MarkerDefine(ERROR_MARK, wxSTC_MARK_CIRCLE, wxColour(160, 0, 0), wxColour(230, 40, 40));
    stc.MarkerDefine(WARNING_MARK, wxSTC_MARK_SHORTARROW, wxColour(150, 90, 0),
                     wxColour(250, 180, 40));
    stc.SetMarginMask(kSymbolMargin, stc.GetMarginMask(kSymbolMargin)
                                         | (1 << ERROR_MARK) | (1 << WARNING_MARK));
    stc.SetMouseDwellTime(kDwellMs);
    stc.Bind(wxEVT_STC_DWELLSTART, &CheckDecorator::OnDwellStart, this);
}

CheckDecorator::~CheckDecorator()
{
    stc.Unbind(wxEVT_STC_DWELLSTART, &CheckDecorator::OnDwellStart, this);
}

void CheckDecorator::Clear()
{
    const int length = stc.GetLength();
    for (int indicator : {ERROR_INDICATOR, WARNING_INDICATOR}) {
        stc.SetIndicatorCurrent(indicator);
        stc.IndicatorClearRange(0, length);
    }
    if (!messages.empty()) {
        stc.MarkerDeleteAll(ERROR_MARK);
        stc.MarkerDeleteAll(WARNING_MARK);
    }
    messages.clear();
    markMessages.clear();
    lineMark.clear();
    lastLine = -1;
    showFrom = shownCount = 0;
}

void CheckDecorator::Show(const std::vector<CheckReport::Diagnostic>& diagnostics)
{
    BeginShow(diagnostics);
    ShowSome(diagnostics, diagnostics.size());
}

void CheckDecorator::BeginShow(const std::vector<CheckReport::Diagnostic>& diagnostics)
{
    Clear();
    // From the first line on screen to the end, then the lines above it:
    // the marks in view come back in the same slice that took them away.
    const int top = stc.DocLineFromVisible(stc.GetFirstVisibleLine()) + 1;
    const auto first = std::find_if(diagnostics.begin(), diagnostics.end(),
                                    [top](const CheckReport::Diagnostic& d) { return d.line >= top; });
    showFrom = first == diagnostics.end() ? 0 : static_cast<std::size_t>(first - diagnostics.begin());
}

bool CheckDecorator::ShowSome(const std::vector<CheckReport::Diagnostic>& diagnostics,
                              std::size_t count)
{
    const int length = stc.GetLength();
    for (; shownCount < diagnostics.size() && count > 0; ++shownCount, --count) {
        const std::size_t index = (showFrom + shownCount) % diagnostics.size();
        // Where the order wraps round, the lines before come as new ones.
        if (index == 0)
            lastLine = -1;
        const CheckReport::Diagnostic& diagnostic = diagnostics[index];
        const int line = diagnostic.line - 1;
        // Several errors on one line share one squiggle and one tip.
        if (!diagnostic.warning && line == lastLine && !messages.empty()) {
            messages.back() += "\n" + CheckReport::MessageOf(diagnostic);
            continue;
        }
        // A line's mark stands for all of its messages, squiggled or not.
        messages.push_back(CheckReport::MessageOf(diagnostic));
        const int indicator = diagnostic.warning ? WARNING_INDICATOR : ERROR_INDICATOR;
        int start = std::min(diagnostic.start, length);
        int end = std::min(diagnostic.end, length);
        // A line with nothing on it (an error at the very end) still shows one.
        if (end <= start && !diagnostic.warning) {
            start = stc.PositionFromLine(line);
            end = std::min(start + 1, length);
        }
        stc.SetIndicatorCurrent(indicator);
        stc.SetIndicatorValue(static_cast<int>(messages.size()));
        stc.IndicatorFillRange(start, end - start);
        if (!(stc.MarkerGet(line) & (1 << ERROR_MARK)))
            lineMark[line] = stc.MarkerAdd(line, diagnostic.warning ? WARNING_MARK : ERROR_MARK);
        markMessages.emplace_back(lineMark[line], messages.size() - 1);
        if (!diagnostic.warning)
            lastLine = line;
    }
    return shownCount == diagnostics.size();
}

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
    for (const auto& mark : markMessages) {
        if (stc.MarkerLineFromHandle(mark.first) != line)
            continue;
        if (!text.empty())
            text += "\n";
        text += messages[mark.second];
    }
    return text;
}

int CheckDecorator::LineAtY(int y) const
{
    const int height = stc.TextHeight(0);
    if (y < 0 || height <= 0)
        return -1;
    const int line = stc.DocLineFromVisible(stc.GetFirstVisibleLine() + y / height);
    return line < stc.GetLineCount() ? line : -1;
}

void CheckDecorator::OnDwellStart(wxStyledTextEvent& event)
{
    event.Skip();
    if (messages.empty() || !stc.GetScreenRect().Contains(wxGetMousePosition()))
        return;
    int pos = event.GetPosition();
    wxString text = MessageAt(pos);
    // Off the squiggles (the margin, past the end of the line, a line with
    // nothing on it) the line's marks tell.
    if (text.empty()) {
        const int line = LineAtY(event.GetY());
        if (line < 0)
            return;
        text = MessagesOnLine(line);
        if (pos < 0)
            pos = stc.PositionFromLine(line);
    }
    if (text.empty())
        return;
    tip.Show(pos, text);
}

wxString CheckDecorator::GetTip() const
{
    return tip.GetText();
}
