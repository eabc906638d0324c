/*
 * Shows the machine's memory in a virtual grid, with a field to jump to an address. The table
 * holds no words of its own: it reads through the two state pointers that Show stores, whenever
 * the grid asks for a cell. The number of columns follows the width of the pane, and since rows,
 * addresses and labels are all derived from it, SetColumns has to tell the grid of each change.
 * Edits do not pass through the table: OnCellChanging writes them into the state that the target
 * callback answers.
 */
#include "debug/memoryview.h"
#include "debug/hiddencelleditors.h"

#include <algorithm>

#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
const wxColour kChanged(255, 222, 150);
const wxColour kMar(190, 215, 255);

bool ParseHex(const wxString& input, unsigned limit, unsigned& value)
{
    wxString text = input;
    text.Trim().Trim(false);
    if (text.Lower().StartsWith("0x"))
        text = text.Mid(2);
    else if (text.StartsWith("$"))
        text = text.Mid(1);
    unsigned long number = 0;
    // The minus sign is refused by hand, because ToULong wraps negative numbers around as strtoul
    // does. It is tested after the prefix is cut, so 0x-5 fails too. value is written only on
    // success.
    if (text.empty() || text.StartsWith("-") || !text.ToULong(&number, 16) || number > limit)
        return false;
    value = static_cast<unsigned>(number);
    return true;
}
}

// The rows are asked for as they are drawn: 65,536 of them cost nothing.
class MemoryView::Table : public wxGridTableBase {
public:
    // 65,536 words in 8 columns make 8,192 rows. columns must divide the number of words, or the
    // last ones would have no row.
    int GetNumberRows() override { return static_cast<int>(MachineState::kMemoryWords) / columns; }
    int GetNumberCols() override { return columns; }
    wxString GetValue(int row, int col) override
    {
        return state ? wxString::Format("%04X", state->memory[Address(row, col)]) : wxString();
    }
    // Left empty on purpose: by the time the grid hands over the typed text, OnCellChanging has
    // put the number into the machine.
    void SetValue(int, int, const wxString&) override {}
    wxString GetRowLabelValue(int row) override { return wxString::Format("%04X", row * columns); }
    wxString GetColLabelValue(int col) override { return wxString::Format("+%d", col); }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override
    {
        const unsigned address = Address(row, col);
        // A new attribute for each call; the grid takes over the reference and releases it after
        // use.
        wxGridCellAttr* attr = new wxGridCellAttr;
        attr->SetReadOnly(!editable);
        // Tested first, so a word that MAR points to and that has changed as well shows the MAR
        // colour.
        if (state && state->mar == address)
            attr->SetBackgroundColour(kMar);
        else if (Marked(address))
            attr->SetBackgroundColour(kChanged);
        return attr;
    }
    bool Marked(unsigned address) const
    {
        return state && before && state->memory[address] != before->memory[address];
    }
    // Row 2, column 3 with 8 columns is address 19, or 0013.
    unsigned Address(int row, int col) const { return static_cast<unsigned>(row * columns + col); }

    int columns = kMaxColumns;
    const MachineState* state = nullptr;
    const MachineState* before = nullptr;
    bool editable = false;
};

MemoryView::MemoryView(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "memoryView")
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    addressRow = new wxBoxSizer(wxHORIZONTAL);
    addressRow->Add(new wxStaticText(this, wxID_ANY, _("&Go to address:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    addressField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxTE_PROCESS_ENTER);
    addressField->SetInitialSize(wxSize(addressField->GetTextExtent("0000000").x + 16, -1));
    addressRow->Add(addressField, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(addressRow, 0, wxBOTTOM, 2);

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    grid->SetMinSize(wxSize(120, 100));
    table = new Table;
    // The grid owns the table from here and deletes it; the table member only borrows it and must
    // not outlive the grid.
    grid->SetTable(table, true);
    grid->SetRowLabelSize(grid->GetTextExtent("00000").x + 12);
    grid->SetColLabelSize(grid->GetCharHeight() + 8);
    grid->SetDefaultColSize(grid->GetTextExtent("00000").x + 8, true);
    grid->DisableDragRowSize();
    grid->DisableDragColSize();
    grid->EnableEditing(false);
    sizer->Add(grid, 1, wxEXPAND);
    SetSizer(sizer);
    // The column labels and a row and a half, as the registers above it keep.
    grid->SetMinSize(wxSize(WidthFor(1), 65));

    Bind(wxEVT_SIZE, &MemoryView::OnSize, this);
    addressField->Bind(wxEVT_TEXT_ENTER, &MemoryView::OnGoTo, this);
    grid->Bind(wxEVT_GRID_CELL_CHANGING, &MemoryView::OnCellChanging, this);
    HiddenCellEditors::Drop(grid);
}

// The width that shows this many columns without scrolling sideways, but at least that of the
// address row, so a small column count can give the same answer as a larger one.
int MemoryView::WidthFor(int columns) const
{
    const int words = grid->GetRowLabelSize() + columns * grid->GetDefaultColSize()
        + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 4;
    return std::max(words, addressRow->CalcMin().x);
}

int MemoryView::Columns() const
{
    return table->columns;
}

void MemoryView::OnSize(wxSizeEvent& event)
{
    // In a pane too narrow for the address field the view keeps its last
    // layout, cut at the edge: a field squeezed below its own width makes
    // the toolkit complain.
    const wxSize size = GetClientSize();
    const wxSize least = GetSizer()->CalcMin();
    if (size.x < least.x)
        return;
    int columns = kMaxColumns;
    // Halving keeps the count a divisor of the memory size, and the loop stops at one column even
    // when that is still too wide.
    while (columns > 1 && WidthFor(columns) > size.x)
        columns /= 2;
    SetColumns(columns);
    // Lower than it needs, it is laid out all the same: the grid keeps its
    // least height and the pane cuts what is below.
    event.Skip();
}

void MemoryView::SetColumns(int columns)
{
    const int before = table->columns;
    if (columns == before)
        return;
    // The word at the top left stays in sight.
    const unsigned top = table->Address(std::max(0, grid->GetFirstFullyVisibleRow()), 0);
    // Taken before the table changes, since the row count follows from the columns and the
    // messages below need the difference.
    const int rowsBefore = table->GetNumberRows();
    grid->BeginBatch();
    table->columns = columns;
    const int rowsAfter = table->GetNumberRows();
    // The grid keeps its own counts and learns of new ones only through these messages. From 4 to
    // 8 columns it is told of 4 more columns and of 16,384 - 8,192 = 8,192 rows gone from row
    // 8,192 on.
    if (columns > before) {
        wxGridTableMessage cols(table, wxGRIDTABLE_NOTIFY_COLS_APPENDED, columns - before);
        grid->ProcessTableMessage(cols);
        wxGridTableMessage rows(table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rowsAfter, rowsBefore - rowsAfter);
        grid->ProcessTableMessage(rows);
    } else {
        wxGridTableMessage cols(table, wxGRIDTABLE_NOTIFY_COLS_DELETED, columns, before - columns);
        grid->ProcessTableMessage(cols);
        wxGridTableMessage rows(table, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rowsAfter - rowsBefore);
        grid->ProcessTableMessage(rows);
    }
    grid->EndBatch();
    // Put off until the present size handling is over. The address is kept, not the row: row 100
    // of 8 columns starts at address 800, which is row 200 of 4 columns. The columns are read when
    // this runs, so a further change in between is allowed for.
    CallAfter([this, top] {
        const int row = static_cast<int>(top / static_cast<unsigned>(table->columns));
        int unitX = 0, unitY = 0;
        grid->GetScrollPixelsPerUnit(&unitX, &unitY);
        if (unitY > 0)
            grid->Scroll(-1, grid->CellToRect(row, 0).y / unitY);
    });
}

void MemoryView::SetEditing(std::function<bool()> allowed, std::function<MachineState*()> target,
                            std::function<void()> done)
{
    canEdit = std::move(allowed);
    editable = std::move(target);
    edited = std::move(done);
}

void MemoryView::Show(const MachineState* state, const MachineState* before)
{
    // Only the pointers are kept, so both states must live until the next call replaces them. A
    // null state leaves the cells empty, and a null before marks nothing.
    table->state = state;
    table->before = before;
    UpdateEditable();
    grid->ForceRefresh();
}

void MemoryView::UpdateEditable()
{
    // The table's flag decides read-only cell by cell in GetAttr, and the grid's own switch
    // follows it.
    table->editable = table->state && canEdit && canEdit();
    grid->EnableEditing(table->editable);
}

void MemoryView::GoTo(unsigned address)
{
    // With 8 columns, address 0123 is 291, which is row 36, column 3.
    const int row = static_cast<int>((address & 0xFFFF) / static_cast<unsigned>(table->columns));
    const int col = static_cast<int>(address % static_cast<unsigned>(table->columns));
    grid->MakeCellVisible(row, col);
    grid->SetGridCursor(row, col);
}

void MemoryView::OnGoTo(wxCommandEvent&)
{
    unsigned address = 0;
    if (!ParseHex(addressField->GetValue(), 0xFFFF, address)) {
        wxBell();
        return;
    }
    GoTo(address);
}

wxString MemoryView::WordText(unsigned address) const
{
    // Goes through the table, so the text is the one in the cell, and empty when there is no
    // state. The address is not checked and must lie within the memory.
    const unsigned columns = static_cast<unsigned>(table->columns);
    return table->GetValue(static_cast<int>(address / columns), static_cast<int>(address % columns));
}

bool MemoryView::IsMarked(unsigned address) const
{
    return table->Marked(address);
}

bool MemoryView::IsAtMar(unsigned address) const
{
    return table->state && table->state->mar == address;
}

void MemoryView::OnCellChanging(wxGridEvent& event)
{
    // The target is not asked for unless canEdit agrees; a refusal and unreadable text end the
    // same way, with a bell and a veto.
    MachineState* state = canEdit && canEdit() ? editable() : nullptr;
    unsigned value = 0;
    if (!state || !ParseHex(event.GetString(), 0xFFFF, value)) {
        wxBell();
        event.Veto();
        return;
    }
    // The address comes from the columns now in force. The word goes into the target's state,
    // while the table goes on drawing the one given to Show.
    state->memory[table->Address(event.GetRow(), event.GetCol())] = static_cast<std::uint16_t>(value);
    // Runs after the grid has finished the edit, so edited may call back into this view without
    // disturbing it.
    CallAfter([this] {
        grid->ForceRefresh();
        if (edited)
            edited();
    });
}
