/*
 * Shows the results of a test run as one row a case under a line of summary. ShowResults fills the
 * list and failed side by side, so a row's number is also the index of its case in the results.
 * OnActivated relies on that to pass a failed case on to the owner, so the rows must keep the
 * order they were added in.
 */
#include "debug/testcaselist.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "debug/stopmessage.h"
#include "editing/listcelltips.h"

namespace {
// Failed rows stand out as the error list's marks do.
const wxColour kFailed(190, 0, 0);
const wxColour kPassed(0, 110, 40);

// The mismatches' texts are the test file's own names and numbers.
wxString Joined(const CaseResult& result, bool expected)
{
    wxString text;
    for (const Mismatch& mismatch : result.mismatches) {
        if (!text.empty())
            text += "; ";
        // The expected cell gives the file's own relation, the actual cell always an equals sign.
        // For an expected q = 16 that came out as 15 they read "q = 16" and "q = 15". Both cells
        // go through the mismatches in the same order, so their parts pair up.
        text += TestCaseList::FileText(mismatch.what) + " "
            + (expected ? TestCaseList::FileText(mismatch.relation) : wxString("=")) + " "
            + TestCaseList::FileText(expected ? mismatch.expected : mismatch.actual);
    }
    return text;
}
}

TestCaseList::TestCaseList(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "testCaseList")
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // The label keeps the width the sizer gives it and cuts a long text with dots; the tool tips
    // set below show it whole.
    summary = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    sizer->Add(summary, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP | wxBOTTOM, 2);
    // Created at a size its scroll bars fit into.
    list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(300, 120), wxLC_REPORT | wxLC_SINGLE_SEL,
                          wxDefaultValidator, "testCases");
    list->SetMinSize(wxSize(160, 80));
    const wxString titles[COL_COUNT] = {_("Case"), _("Result"), _("Expected"), _("Actual"), _("Stopped")};
    const int widths[COL_COUNT] = {150, 70, 170, 170, 300};
    // A translated title may be wider than the planned column, so the wider of the two counts.
    for (int column = 0; column < COL_COUNT; ++column)
        list->InsertColumn(column, titles[column], wxLIST_FORMAT_LEFT,
                           std::max(widths[column], ListCellTips::TextWidth(*list, titles[column])));
    ListCellTips::Attach(*list);
    sizer->Add(list, 1, wxEXPAND);
    SetSizer(sizer);
    // Asks beside the error list for the first three columns, not all five.
    SetInitialSize(wxSize(420, 140));
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &TestCaseList::OnActivated, this);
    // Needs both the list and the summary, so it comes after they are made.
    Clear();
}

void TestCaseList::Clear()
{
    list->DeleteAllItems();
    // Emptied together with the rows, as its indexes are row numbers.
    failed.clear();
    summary->SetLabelText(wxEmptyString);
}

void TestCaseList::ShowRunning(const wxString& fileName)
{
    Clear();
    // SetLabelText shows an ampersand in a file name as it is, where SetLabel would take it for a
    // mnemonic.
    summary->SetLabelText(wxString::Format(_("Running the tests of %s..."), fileName));
}

void TestCaseList::ShowProblem(const wxString& text)
{
    Clear();
    summary->SetLabelText(text);
    summary->SetToolTip(text);
}

wxString TestCaseList::FileText(const std::string& text)
{
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8. Such text is then taken
    // byte by byte, so a lone E9 shows as é instead of nothing; a text that was empty stays empty.
    const wxString utf8 = wxString::FromUTF8(text.data(), text.size());
    return utf8.empty() && !text.empty() ? wxString::From8BitData(text.data(), text.size()) : utf8;
}

wxString TestCaseList::ExpectedText(const CaseResult& result)
{
    return Joined(result, true);
}

wxString TestCaseList::ActualText(const CaseResult& result)
{
    return Joined(result, false);
}

void TestCaseList::ShowResults(const wxString& fileName, const std::vector<CaseResult>& results,
                               const ControlStore& store, bool stopped)
{
    Clear();
    int passed = 0;
    for (const CaseResult& result : results) {
        // Added at the end, so the row matches the entry pushed onto failed below.
        const long row = list->InsertItem(list->GetItemCount(), FileText(result.testCase->name));
        const bool ok = result.Passed();
        passed += ok ? 1 : 0;
        failed.push_back(!ok);
        list->SetItem(row, COL_RESULT, ok ? _("passed") : _("failed"));
        list->SetItem(row, COL_EXPECTED, ExpectedText(result));
        list->SetItem(row, COL_ACTUAL, ActualText(result));
        const int line = store.IsPresent(result.stop.address) ? store.At(result.stop.address).firstLine : 0;
        // At the cycle limit the count is the limit.
        list->SetItem(row, COL_STOPPED,
                      StopMessage::Describe(RunSession::Result{false, result.stop}, line, result.cycles,
                                            result.cycles));
        list->SetItemTextColour(row, ok ? kPassed : kFailed);
    }
    // The names and results as wide as they are, for the expectations to
    // have the room; a cut cell shows whole in its tip.
    for (int column : {COL_CASE, COL_RESULT}) {
        list->SetColumnWidth(column, wxLIST_AUTOSIZE);
        wxListItem title;
        title.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, title);
        const int least = ListCellTips::TextWidth(*list, title.GetText());
        // At least as wide as the title and at most 220: contents of 90 under a title of 40 give
        // 90, contents of 300 give 220.
        list->SetColumnWidth(column, std::min(std::max(list->GetColumnWidth(column), least), 220));
    }
    // Counted from the results handed in, so a case missing from them is neither passed nor
    // failed.
    const int failedCount = static_cast<int>(results.size()) - passed;
    wxString text = wxString::Format(_("%s: %d passed, %d failed"), fileName, passed, failedCount);
    if (stopped)
        text += " " + _("(stopped before the last case)");
    summary->SetLabelText(text);
    summary->SetToolTip(failedCount > 0 ? text + "\n" + _("Enter or a double click on a failed case runs it here")
                                        : text);
}

wxString TestCaseList::GetSummary() const
{
    // Gives the text back without the escapes SetLabelText put in for ampersands.
    return summary->GetLabelText();
}

wxString TestCaseList::CellText(long row, Column column) const
{
    return list->GetItemText(row, column);
}

void TestCaseList::OnActivated(wxListEvent& event)
{
    const long row = event.GetIndex();
    // The sign is tested before the cast, which would turn -1 into a huge index. A passed case, or
    // a list whose owner set no function, does nothing.
    if (row >= 0 && static_cast<std::size_t>(row) < failed.size() && failed[row] && onActivated)
        onActivated(static_cast<std::size_t>(row));
}
