/*
 * Draws a virtual list whose rows are worked out on demand. ShowRun() makes a new HistoryRows at
 * each stop and sets base and now, which tie item numbers to cycles; the toolkit then asks for
 * text and colours row by row. Suspend() limits drawing to rows already made, until ShowRun() or
 * Clear(). An activated row goes as a cycle to the callback from SetChoosing(); the machine is not
 * moved here.
 */
#include "debug/historyview.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/settings.h>

#include "debug/historyrows.h"
#include "debug/runsession.h"
#include "steptext.h"

namespace {
// The machine's row, in the green of the text's line of the next statement.
const wxColour kCurrent(200, 240, 205);
// Below this the list is only being mapped or hidden, and keeps its layout.
const wxSize kLeast(60, 60);
}

HistoryView::HistoryView(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxSize(300, 200),
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxBORDER_THEME, wxDefaultValidator,
                 "historyView")
{
    currentAttr.SetBackgroundColour(kCurrent);
    aheadAttr.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    const int padding = 16;
    auto width = [&](const wxString& heading, const wxString& sample) {
        return std::max(GetTextExtent(heading).x, GetTextExtent(sample).x) + padding;
    };
    AppendColumn(_("Cycle"), wxLIST_FORMAT_RIGHT, width(_("Cycle"), "10000000"));
    AppendColumn(_("Address"), wxLIST_FORMAT_LEFT, width(_("Address"), "0000"));
    AppendColumn(_("Line"), wxLIST_FORMAT_RIGHT, width(_("Line"), "00000"));
    AppendColumn(_("Changes"), wxLIST_FORMAT_LEFT, width(_("Changes"), "r00=0000 mar=0000 uflag=0 -> 0000"));
    SetMinSize(wxSize(120, 60));
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &HistoryView::OnActivated, this);
    Bind(wxEVT_SIZE, &HistoryView::OnSize, this);
}

HistoryView::~HistoryView() = default;

void HistoryView::SetChoosing(std::function<void(std::uint64_t)> chosen)
{
    goTo = std::move(chosen);
}

wxSize HistoryView::DoGetBestSize() const
{
    // The cycle, address and line beside a short change; the changes take
    // whatever width the pane has beyond that.
    int columns = GetTextExtent("r1=0000 -> 0000").x + 16;
    // The changes column is left out: FitChangesColumn() stretches it to the pane, and the best
    // size would grow along with it.
    for (int column = 0; column < COL_CHANGES; ++column)
        columns += GetColumnWidth(column);
    return wxSize(columns + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 8, 100);
}

void HistoryView::OnSize(wxSizeEvent& event)
{
    // Controls squeezed below their scroll bars make the toolkit complain.
    const wxSize size = GetClientSize();
    if (size.x < kLeast.x || size.y < kLeast.y)
        return;
    event.Skip();
    // Put off until the base class has handled the event, so that the client size is settled when
    // the column is fitted.
    CallAfter([this] { FitChangesColumn(); });
}

void HistoryView::FitChangesColumn()
{
    // The changes take whatever room the other columns leave.
    int others = 0;
    for (int column = 0; column < COL_CHANGES; ++column)
        others += GetColumnWidth(column);
    const int least = GetTextExtent(_("Changes")).x + 16;
    const int room = GetClientSize().x - others;
    // With 500 pixels of client width and 180 taken by the others, the column gets 320. When the
    // heading would not fit, the width stays as it is.
    if (room > least && room != GetColumnWidth(COL_CHANGES))
        SetColumnWidth(COL_CHANGES, room);
}

void HistoryView::ShowRun(const RunSession& run)
{
    // Kept by pointer: the session must live until Clear() or the next ShowRun().
    session = &run;
    suspended = false;
    const Machine& machine = run.GetMachine();
    rows = std::make_unique<HistoryRows>(machine, run.GetStore(), run.LatestCycle());
    now = machine.Cycles();
    // One row goes above the first cycle, for the state before it. At cycle 1000 with 200 journal
    // entries, First() is 801 and base 800, so the machine's cycle is item 200. Had it gone back
    // from 1050, there would be 251 items.
    base = rows->First() - 1;
    const long count = static_cast<long>(rows->Last() - base + 1);
    SetItemCount(count);
    const long current = CurrentItem();
    const long selected = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected >= 0 && selected != current)
        SetItemState(selected, 0, wxLIST_STATE_SELECTED);
    SetItemState(current, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(current);
    // The count may be the same as before while texts and colours differ, so all of it is drawn
    // again.
    Refresh();
}

void HistoryView::Suspend()
{
    suspended = true;
}

void HistoryView::Clear()
{
    // rows and session go together: drawing uses session only after finding rows set.
    rows.reset();
    session = nullptr;
    suspended = false;
    base = now = 0;
    SetItemCount(0);
    Refresh();
}

long HistoryView::CurrentItem() const
{
    return rows ? ItemOf(now) : -1;
}

wxString HistoryView::OnGetItemText(long item, long column) const
{
    if (!rows || item < 0)
        return wxString();
    const std::uint64_t cycle = CycleOf(item);
    // Item 0 stands for a state, not a microinstruction, so it has no address or line and never
    // asks HistoryRows.
    if (item == 0) {
        if (column == COL_CYCLE)
            return wxString::Format("%llu", static_cast<unsigned long long>(cycle));
        if (column == COL_CHANGES)
            return cycle == 0 ? _("The start") : _("Older cycles are no longer kept");
        return wxString();
    }
    if (column == COL_CYCLE)
        return wxString::Format("%llu", static_cast<unsigned long long>(cycle));
    // While a run goes on the machine is the worker's: only rows made
    // before it started can be drawn.
    const StepRecord* record = suspended ? rows->Cached(cycle) : &rows->Row(cycle);
    // Null comes only from Cached(), for a row not made before the run went on; it stays blank
    // apart from its cycle.
    if (!record)
        return wxString();
    switch (column) {
    case COL_ADDRESS: return wxString::Format("%04X", record->address);
    case COL_LINE: {
        const int line = session->GetStore().At(record->address).firstLine;
        return line > 0 ? wxString::Format("%d", line) : wxString();
    }
    case COL_CHANGES: {
        char text[StepText::kMaxLength + 1];
        // When nothing is appended, end equals text; without the check below, the length of -1
        // would turn into a huge size_t.
        const char* end = StepText::Append(text, *record);
        // Each item comes after a blank: the first one is dropped.
        return end > text ? wxString::FromAscii(text + 1, static_cast<std::size_t>(end - text - 1)) : wxString();
    }
    default: return wxString();
    }
}

wxListItemAttr* HistoryView::OnGetItemAttr(long item) const
{
    if (!rows)
        return nullptr;
    const std::uint64_t cycle = CycleOf(item);
    // This can be item 0 as well: with an empty journal, base equals now. The list does not own
    // the attribute returned, which is why both are members.
    if (cycle == now)
        return &currentAttr;
    return cycle > now ? &aheadAttr : nullptr;
}

void HistoryView::OnActivated(wxListEvent& event)
{
    // While suspended the machine belongs to the run and cannot be moved. Item 0 may be chosen too
    // and leads to the earliest state kept.
    if (rows && !suspended && goTo && event.GetIndex() >= 0)
        goTo(CycleOf(event.GetIndex()));
}
