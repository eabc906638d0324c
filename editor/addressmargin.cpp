#include "addressmargin.h"

#include <wx/stc/stc.h>

AddressMargin::AddressMargin(wxStyledTextCtrl& control) : stc(control)
{
    stc.SetMarginType(MARGIN, wxSTC_MARGIN_TEXT);
    // Only text here: the check's marks keep to their own margin.
    stc.SetMarginMask(MARGIN, 0);
    stc.SetMarginWidth(MARGIN, Width());
}

int AddressMargin::Width() const
{
    // One digit's room more keeps the addresses off the text.
    return stc.TextWidth(wxSTC_STYLE_LINENUMBER, "00000");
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
    if (wanted == texts)
        return;
    if (!texts.empty())
        stc.MarginTextClearAll();
    texts = std::move(wanted);
    for (const auto& [line, address] : texts) {
        stc.MarginSetText(line, Format(address));
        stc.MarginSetStyle(line, wxSTC_STYLE_LINENUMBER);
    }
}
