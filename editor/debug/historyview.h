// The history of a run beside the machine: one row for each
// microinstruction carried out (cycle, address, source line, what it
// changed), newest last, and above them the start or, when the journal no
// longer reaches it, the earliest cycle it leads back to. The row of the
// machine's cycle stands out; rows the machine went back from are grey
// until a command makes a new future. Choosing a row (Enter or a double
// click) takes the machine to the state after it. Rows are drawn on demand
// from the journal, so a run of millions of cycles costs only the rows in
// sight; while a run goes on the list shows only the rows it already made.
#ifndef KESTREL_HISTORYVIEW_H
#define KESTREL_HISTORYVIEW_H

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/listctrl.h>

class HistoryRows;
class RunSession;

class HistoryView : public wxListCtrl {
public:
    enum Column { COL_CYCLE, COL_ADDRESS, COL_LINE, COL_CHANGES };

    HistoryView(wxWindow* parent, wxWindowID id);
    ~HistoryView() override;

    // Told the cycle of a row chosen.
    void SetChoosing(std::function<void(std::uint64_t)> goTo);

    // The history of session, which stands at a stop; the machine's row is
    // brought into sight.
    void ShowRun(const RunSession& session);
    // A run goes on: the machine is not to be read until the next ShowRun.
    void Suspend();
    // No program: no rows.
    void Clear();

    // The cycle of a row: the first row's is the start or the earliest kept.
    std::uint64_t CycleOf(long item) const { return base + static_cast<std::uint64_t>(item); }
    long ItemOf(std::uint64_t cycle) const { return static_cast<long>(cycle - base); }
    // The row of the machine's cycle, -1 for none.
    long CurrentItem() const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;
    wxSize DoGetBestSize() const override;

private:
    void OnActivated(wxListEvent& event);
    void OnSize(wxSizeEvent& event);
    void FitChangesColumn();

    std::function<void(std::uint64_t)> goTo;
    // Made again from the journal at each stop; drawing fills it in.
    mutable std::unique_ptr<HistoryRows> rows;
    const RunSession* session = nullptr;
    bool suspended = false;
    std::uint64_t base = 0;  // the cycle of the first row
    std::uint64_t now = 0;   // the machine's cycle
    mutable wxListItemAttr currentAttr;
    mutable wxListItemAttr aheadAttr;
};

#endif
