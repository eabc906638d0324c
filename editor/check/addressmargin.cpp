#include "check/addressmargin.h"

#include <algorithm>

#include <wx/stc/stc.h>

namespace {
// What the control leaves after a right-aligned margin text.
const int kTextPadding = 3;
}

AddressMargin::AddressMargin(wxStyledTextCtrl& control) : stc(control)
{
    // Right-aligned, so that the room left over keeps the digits off the
    // check's mark before them.
    stc.SetMarginType(MARGIN, wxSTC_MARGIN_RTEXT);
    // Only text here: the check's marks keep to their own margin.
    stc.SetMarginMask(MARGIN, 0);
    // Margin texts take style 0 unless told otherwise; shifted this way they
    // look like the line numbers without a style set on every line.
    stc.MarginSetStyleOffset(wxSTC_STYLE_LINENUMBER);
    stc.SetMarginWidth(MARGIN, Width());
    // And the text off the digits: the control leaves only a few pixels
    // after a right-aligned margin text.
    stc.SetMarginLeft(std::max(stc.GetMarginLeft(), Digit() - kTextPadding));
    stc.Bind(wxEVT_STC_UPDATEUI, &AddressMargin::OnUpdateUI, this);
    stc.Bind(wxEVT_SIZE, &AddressMargin::OnSize, this);
}

AddressMargin::~AddressMargin()
{
    stc.Unbind(wxEVT_STC_UPDATEUI, &AddressMargin::OnUpdateUI, this);
    stc.Unbind(wxEVT_SIZE, &AddressMargin::OnSize, this);
}

int AddressMargin::Digit() const
{
    return stc.TextWidth(wxSTC_STYLE_LINENUMBER, "0");
}

int AddressMargin::Width() const
{
    // Four digits, one digit's room before them and the padding the control
    // puts after them.
    return stc.TextWidth(wxSTC_STYLE_LINENUMBER, "0000") + Digit() + kTextPadding;
}

void AddressMargin::SetShown(bool show)
{
    if (show == shown)
        return;
    shown = show;
    stc.SetMarginWidth(MARGIN, shown ? Width() : 0);
}

wxString AddressMargin::Format(unsigned address)
{
    return wxString::Format("%04X", address);
}

AddressMargin::LineAddresses AddressMargin::FirstLines(const std::vector<ListingEntry>& listing)
{
    LineAddresses lines;
    for (const ListingEntry& entry : listing) {
        // Several statements on one line: the line shows the first.
        if (!lines.empty() && lines.back().first == entry.firstLine - 1)
            continue;
        lines.emplace_back(entry.firstLine - 1, entry.address);
    }
    return lines;
}

void AddressMargin::SetListing(const std::vector<ListingEntry>& listing)
{
    LineAddresses wanted = shown ? FirstLines(listing) : LineAddresses();
    if (wanted == addresses)
        return;
    ClearFilled();
    addresses = std::move(wanted);
    Fill();
}

void AddressMargin::ClearFilled()
{
    for (int line : filled)
        stc.MarginSetText(line, wxEmptyString);
    filled.clear();
    filledRange = {0, -1};
}

void AddressMargin::LinesMoved(int line, int added)
{
    if (filled.empty())
        return;
    // The texts moved with their lines, or went with them: they are now
    // somewhere in this span, which the screen and the change bound.
    const int last = stc.GetLineCount() - 1;
    const int from = std::max(0, std::min(filled.front(), line) + std::min(0, added) - 1);
    const int to = std::min(last, std::max(filled.back(), line) + std::max(0, added) + 1);
    filled.clear();
    for (int l = from; l <= to; ++l)
        if (!stc.MarginGetText(l).empty())
            filled.push_back(l);
}

void AddressMargin::ForgetFrom(int line)
{
    addresses.erase(std::lower_bound(addresses.begin(), addresses.end(), std::make_pair(line, 0u)),
                    addresses.end());
    std::vector<int> kept;
    for (int filledLine : filled) {
        if (filledLine >= line)
            stc.MarginSetText(filledLine, wxEmptyString);
        else
            kept.push_back(filledLine);
    }
    filled = std::move(kept);
}

void AddressMargin::OnUpdateUI(wxStyledTextEvent& event)
{
    event.Skip();
    Fill();
}

void AddressMargin::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The control knows its new number of lines on screen only once it
    // has handled the size itself.
    stc.CallAfter([this] { Fill(); });
}

void AddressMargin::Fill()
{
    const int top = stc.GetFirstVisibleLine();
    const std::pair<int, int> range(stc.DocLineFromVisible(top),
                                    stc.DocLineFromVisible(top + stc.LinesOnScreen()));
    // Most updates are keys and caret moves, which leave the view where it is.
    if (range == filledRange || (addresses.empty() && filled.empty()))
        return;
    filledRange = range;
    std::vector<int> kept;
    for (int line : filled) {
        if (line < range.first || line > range.second)
            stc.MarginSetText(line, wxEmptyString);
        else
            kept.push_back(line);
    }
    filled.clear();
    auto next = std::lower_bound(addresses.begin(), addresses.end(),
                                 std::make_pair(range.first, 0u));
    auto keptLine = kept.begin();
    for (; next != addresses.end() && next->first <= range.second; ++next) {
        while (keptLine != kept.end() && *keptLine < next->first)
            ++keptLine;
        if (keptLine == kept.end() || *keptLine != next->first)
            stc.MarginSetText(next->first, Format(next->second));
        filled.push_back(next->first);
    }
}
