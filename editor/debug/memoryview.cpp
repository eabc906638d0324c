#include "debug/memoryview.h"
#include "debug/hiddencelleditors.h"

#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
const wxColour kChanged(255, 222, 150);
const wxColour kMar(190, 215, 255);
const int kRows = MachineState::kMemoryWords / MemoryView::kColumns;

bool ParseHex(const wxString& input, unsigned limit, unsigned& value)
{
    wxString text = input;
    text.Trim().Trim(false);
    if (text.Lower().StartsWith("0x"))
        text = text.Mid(2);
    else if (text.StartsWith("$"))
        text = text.Mid(1);
    unsigned long number = 0;
    if (text.empty() || text.StartsWith("-") || !text.ToULong(&number, 16) || number > limit)
        return false;
    value = static_cast<unsigned>(number);
    return true;
}
}

// The rows are asked for as they are drawn: 8,192 of them cost nothing.
class MemoryView::Table : public wxGridTableBase {
public:
    int GetNumberRows() override { return kRows; }
    int GetNumberCols() override { return kColumns; }
    wxString GetValue(int row, int col) override
    {
        return state ? wxString::Format("%04X", state->memory[Address(row, col)]) : wxString();
    }
    void SetValue(int, int, const wxString&) override {}
    wxString GetRowLabelValue(int row) override { return wxString::Format("%04X", row * kColumns); }
    wxString GetColLabelValue(int col) override { return wxString::Format("+%d", col); }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override
    {
        const unsigned address = Address(row, col);
        wxGridCellAttr* attr = new wxGridCellAttr;
        attr->SetReadOnly(!editable);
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
    static unsigned Address(int row, int col) { return static_cast<unsigned>(row * kColumns + col); }

    const MachineState* state = nullptr;
    const MachineState* before = nullptr;
    bool editable = false;
};

MemoryView::MemoryView(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "memoryView")
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, _("&Go to address:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    addressField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxTE_PROCESS_ENTER);
    addressField->SetInitialSize(wxSize(addressField->GetTextExtent("0000000").x + 16, -1));
    top->Add(addressField, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(top, 0, wxBOTTOM, 2);

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    grid->SetMinSize(wxSize(120, 100));
    table = new Table;
    grid->SetTable(table, true);
    grid->SetRowLabelSize(grid->GetTextExtent("00000").x + 12);
    grid->SetColLabelSize(grid->GetCharHeight() + 8);
    grid->SetDefaultColSize(grid->GetTextExtent("00000").x + 8, true);
    grid->DisableDragRowSize();
    grid->EnableEditing(false);
    sizer->Add(grid, 1, wxEXPAND);
    SetSizer(sizer);

    Bind(wxEVT_SIZE, &MemoryView::OnSize, this);
    addressField->Bind(wxEVT_TEXT_ENTER, &MemoryView::OnGoTo, this);
    grid->Bind(wxEVT_GRID_CELL_CHANGING, &MemoryView::OnCellChanging, this);
    HiddenCellEditors::Drop(grid);
}

void MemoryView::OnSize(wxSizeEvent& event)
{
    // In a pane too narrow for the address field the view keeps its last
    // layout, cut at the edge: a field squeezed below its own width makes
    // the toolkit complain.
    const wxSize size = GetClientSize();
    const wxSize least = GetSizer()->CalcMin();
    if (size.x < least.x || size.y < least.y)
        return;
    event.Skip();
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
    table->state = state;
    table->before = before;
    UpdateEditable();
    grid->ForceRefresh();
}

void MemoryView::UpdateEditable()
{
    table->editable = table->state && canEdit && canEdit();
    grid->EnableEditing(table->editable);
}

void MemoryView::GoTo(unsigned address)
{
    const int row = static_cast<int>((address & 0xFFFF) / kColumns);
    const int col = static_cast<int>(address % kColumns);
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
    return table->GetValue(static_cast<int>(address / kColumns), static_cast<int>(address % kColumns));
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
    MachineState* state = canEdit && canEdit() ? editable() : nullptr;
    unsigned value = 0;
    if (!state || !ParseHex(event.GetString(), 0xFFFF, value)) {
        wxBell();
        event.Veto();
        return;
    }
    state->memory[Table::Address(event.GetRow(), event.GetCol())] = static_cast<std::uint16_t>(value);
    CallAfter([this] {
        grid->ForceRefresh();
        if (edited)
            edited();
    });
}
