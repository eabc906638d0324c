/*
 * Shows a machine state in a one-column grid next to a memory view and lets the user type new
 * values into it. Show copies the state and the one before it, and Fill then redraws everything
 * from those copies: cycle text, cells, change marks, the memory view and whether editing is on.
 * An edit runs the other way: OnCellChanging parses the text, writes it into the state that the
 * target callback answers, copies that state back and, once the grid is done, fills again and
 * reports the edit. Size changes choose between side by side and stacked.
 */
#include "debug/machineview.h"
#include "debug/hiddencelleditors.h"

#include <algorithm>
#include <cstring>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>
#include <wx/wrapsizer.h>

#include "debug/memoryview.h"

namespace {
const char kFlagNames[] = "ZNVC";
// The values the last command changed.
const wxColour kChanged(255, 222, 150);
// Below this the panel is only being mapped or hidden, and keeps its layout.
const wxSize kLeast(100, 100);
// The column labels and a row and a half: with the memory below them in a
// low pane, both stay in sight.
const int kLeastGridHeight = 65;

wxString RowName(int row)
{
    if (row < static_cast<int>(MachineState::kRegisters))
        return wxString::Format("r%d", row);
    switch (row) {
    // Untranslated: the machine's own names, as the source language writes them.
    case MachineView::ROW_Q: return "Q";
    case MachineView::ROW_MAR: return "MAR";
    case MachineView::ROW_IR: return "IR";
    // Short: the names take the room of the values in a narrow pane.
    case MachineView::ROW_OPCODE: return _("IR opcode");
    case MachineView::ROW_FIELD_A: return _("IR field A");
    case MachineView::ROW_FIELD_B: return _("IR field B");
    case MachineView::ROW_PC: return _("micro PC");
    case MachineView::ROW_COUNTER: return _("counter");
    case MachineView::ROW_STACK: return _("stack");
    case MachineView::ROW_UFLAG: return "uflag";
    case MachineView::ROW_MFLAG: return "mflag";
    default: return wxString();
    }
}

// With ir 0x1234, shift 8 and bits 4, the shift gives 0x12 and the mask 0xF leaves 2. bits has to
// stay below the width of unsigned, as a longer shift of 1u is undefined.
unsigned Field(unsigned ir, unsigned shift, unsigned bits)
{
    return (ir >> shift) & ((1u << bits) - 1);
}
}

MachineView::MachineView(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "machineView")
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // The box goes below the cycle count in a narrow pane.
    wxWrapSizer* top = new wxWrapSizer(wxHORIZONTAL);
    cyclesText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    signedBox = new wxCheckBox(this, wxID_ANY, _("Signed &decimal"));
    top->Add(cyclesText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    top->Add(signedBox, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    sizer->Add(top, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);

    // Created at a size its scroll bars fit into, and never laid out
    // smaller than they need.
    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    grid->SetMinSize(wxSize(120, 100));
    // The grid's row numbers are the Row values themselves. ROW_Q starts at kRegisters, so a
    // smaller row number is directly an index into the registers.
    grid->CreateGrid(ROW_COUNT, 1);
    grid->SetColLabelValue(0, _("Value"));
    grid->SetColLabelSize(grid->GetCharHeight() + 8);
    grid->DisableDragRowSize();
    int labelWidth = 0;
    for (int row = 0; row < ROW_COUNT; ++row) {
        grid->SetRowLabelValue(row, RowName(row));
        labelWidth = std::max(labelWidth, grid->GetTextExtent(RowName(row)).x);
        grid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    }
    grid->SetRowLabelSize(labelWidth + 16);
    // A word in either form; a deep stack shows its newest entries.
    const int valueWidth = std::max({grid->GetTextExtent(_("Value")).x, grid->GetTextExtent("-32768").x,
                                     grid->GetTextExtent("Z N V C").x, grid->GetTextExtent(_("empty")).x}) + 16;
    grid->SetColSize(0, valueWidth);
    // Off until UpdateEditable finds a state in view and a canEdit that agrees.
    grid->EnableEditing(false);
    // Its one column always in sight, with room for the scroll bar.
    grid->SetMinSize(wxSize(labelWidth + 16 + valueWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 8,
                            kLeastGridHeight));
    memory = new MemoryView(this, wxID_ANY);
    views = new wxBoxSizer(wxHORIZONTAL);
    views->Add(grid, 0, wxEXPAND | wxRIGHT | wxBOTTOM, 4);
    views->Add(memory, 1, wxEXPAND);
    sizer->Add(views, 1, wxEXPAND);
    SetSizer(sizer);

    Bind(wxEVT_SIZE, &MachineView::OnSize, this);
    grid->Bind(wxEVT_GRID_CELL_CHANGING, &MachineView::OnCellChanging, this);
    HiddenCellEditors::Drop(grid);
    signedBox->Bind(wxEVT_CHECKBOX, &MachineView::OnSignedToggled, this);
    // Clear goes through Fill, which uses the label, the box, the grid and the memory view, so it
    // can run only after all of them exist.
    Clear();
}

void MachineView::OnSize(wxSizeEvent& event)
{
    // While the window is mapped, and while the tab is hidden, the panel
    // may be given a pixel or two; its controls squeezed below their own
    // height make the toolkit complain, so they keep their last places.
    const wxSize size = GetClientSize();
    if (size.x < kLeast.x || size.y < kLeast.y)
        return;
    // The orientation has to be settled before the event is skipped, since the default size
    // handling then lays out the sizers by it.
    Arrange(size.x);
    ShowCycles();
    event.Skip();
}

wxString MachineView::StackCell() const
{
    // The newest entries that fit the cell, after an ellipsis for the rest.
    const wxString text = ValueText(ROW_STACK);
    const int room = grid->GetColSize(0) - 6;
    if (grid->GetTextExtent(text).x <= room)
        return text;
    const wxString more = wxString::FromUTF8("\u2026");
    wxString kept;
    // Goes from the newest entry, the last in the array, to older ones, putting each in front of
    // the text kept so far. With 001 002 003 and room for two, kept becomes 003, then 002 003, and
    // the cell shows the ellipsis and those two. When not even the newest fits, the ellipsis
    // stands alone.
    for (unsigned i = shown.stackDepth; i-- > 0;) {
        const wxString longer = wxString::Format(" %03X", shown.stack[i]) + kept;
        if (grid->GetTextExtent(more + longer).x > room)
            break;
        kept = longer;
    }
    return more + kept;
}

bool MachineView::IsSideBySide() const
{
    return views->GetOrientation() == wxHORIZONTAL;
}

bool MachineView::FitsSideBySide(int width) const
{
    // Only where the memory still shows half a row of eight.
    return width >= grid->GetMinSize().x + 4 + memory->WidthFor(MemoryView::kMaxColumns / 2);
}

// Computed from least sizes without moving anything. Side by side the taller part counts, stacked
// the two heights add up. The 4 in registers is the grid's border, the 16 is the borders of 4 to
// the left and right of both controls, and the last 4 is the border of 2 above and below the top
// row. The result depends on the cycle text as it stands now.
int MachineView::LeastHeight(int width) const
{
    const int registers = grid->GetMinSize().y + 4;
    const int words = memory->GetSizer()->CalcMin().y;
    const int views = FitsSideBySide(width) ? std::max(registers, words) : registers + words;
    // The top row: the cycles and the box, on two lines where they do not fit one.
    const int top = cyclesText->GetBestSize().x + signedBox->GetBestSize().x + 16 <= width
        ? std::max(cyclesText->GetBestSize().y, signedBox->GetBestSize().y)
        : cyclesText->GetBestSize().y + signedBox->GetBestSize().y;
    return top + 4 + views;
}

void MachineView::Arrange(int width)
{
    const bool wide = FitsSideBySide(width);
    if (wide == IsSideBySide())
        return;
    views->SetOrientation(wide ? wxHORIZONTAL : wxVERTICAL);
    // Beside the memory the registers keep their own width and the memory takes the rest; stacked,
    // both grow with the height. The flag moves the border to the side that faces the memory.
    views->GetItem(grid)->SetProportion(wide ? 0 : 1);
    views->GetItem(grid)->SetFlag(wxEXPAND | (wide ? wxRIGHT : wxBOTTOM));
}

void MachineView::ShowCycles()
{
    const wxString text = hasState ? wxString::Format(_("Cycles: %llu"), static_cast<unsigned long long>(cycles))
                                   : _("No program is loaded: Run or Step starts one.");
    if (cyclesText->GetLabel() == text && cyclesText->GetSize().x <= GetClientSize().x - 8)
        return;
    const wxSize before = cyclesText->GetSize();
    // Wrap puts line breaks into the label, so the full text is set again first and then broken
    // for the present width. A wrapped label also differs from text, which makes the test above
    // let it through on the next call.
    cyclesText->SetLabel(text);
    // The longer note takes more than one line in a narrow pane.
    if (!hasState && GetClientSize().x > kLeast.x)
        cyclesText->Wrap(GetClientSize().x - 8);
    // A hidden pane is laid out when it comes into sight.
    if (cyclesText->GetBestSize() != before && IsShownOnScreen())
        Layout();
}

void MachineView::SetEditing(std::function<bool()> allowed, std::function<MachineState*()> target,
                             std::function<void()> done)
{
    // The memory view gets its copies first: after the moves below, the parameters no longer hold
    // the callbacks.
    memory->SetEditing(allowed, target, done);
    canEdit = std::move(allowed);
    editable = std::move(target);
    edited = std::move(done);
}

void MachineView::UpdateEditable()
{
    // canEdit is empty until SetEditing has been called, and calling an empty std::function
    // throws, so it is tested first.
    grid->EnableEditing(hasState && canEdit && canEdit());
    memory->UpdateEditable();
}

void MachineView::Show(const MachineState& state, const MachineState* previous, std::uint64_t count,
                       const MachineSettings& machineSettings)
{
    // Copied, so the caller's states may change or go away afterwards. The memory view is given
    // pointers to these copies, not to the caller's objects.
    shown = state;
    hasBefore = previous != nullptr;
    if (previous)
        before = *previous;
    hasState = true;
    cycles = count;
    settings = machineSettings;
    Fill();
}

void MachineView::Clear()
{
    // shown and before keep their old contents; the two flags are what keeps them from being read.
    hasState = false;
    hasBefore = false;
    Fill();
}

bool MachineView::IsSigned() const
{
    return signedBox->GetValue();
}

void MachineView::SetSigned(bool on)
{
    signedBox->SetValue(on);
    Fill();
}

void MachineView::OnSignedToggled(wxCommandEvent&)
{
    Fill();
}

wxString MachineView::WordText(unsigned value, bool isSigned)
{
    // Only the low 16 bits count: 0xFFFF reads as -1 here and as FFFF below.
    if (isSigned)
        return wxString::Format("%d", static_cast<int>(static_cast<std::int16_t>(value & 0xFFFF)));
    return wxString::Format("%04X", value & 0xFFFF);
}

// isSigned picks the base and a prefix overrules it: #10 is ten even in hexadecimal, and 0x10 is
// sixteen even in decimal. value is written only on success, and a prefix with nothing after it
// fails.
bool MachineView::ParseWord(const wxString& input, bool isSigned, unsigned limit, unsigned& value)
{
    wxString text = input;
    text.Trim().Trim(false);
    long number = 0;
    bool decimal = isSigned;
    if (text.StartsWith("#")) {
        decimal = true;
        text = text.Mid(1);
    } else if (text.Lower().StartsWith("0x") || text.StartsWith("$")) {
        decimal = false;
        text = text.Mid(text.StartsWith("$") ? 1 : 2);
    }
    if (text.empty() || !text.ToLong(&number, decimal ? 10 : 16))
        return false;
    // A negative decimal turns into its 16-bit two's complement: -1 + 0x10000 is 0xFFFF. This
    // holds for the full word only; under a smaller limit a negative number is refused by the
    // range check below, as negative hexadecimal is.
    if (decimal && number < 0 && number >= -32768 && limit == 0xFFFF)
        number += 0x10000;
    if (number < 0 || number > static_cast<long>(limit))
        return false;
    value = static_cast<unsigned>(number);
    return true;
}

wxString MachineView::FlagsText(unsigned flags)
{
    wxString text;
    for (int bit = 0; bit < 4; ++bit) {
        if (bit > 0)
            text += ' ';
        text += (flags >> bit) & 1 ? wxString(kFlagNames[bit]) : wxString("-");
    }
    return text;
}

// Letters may come in any order and may repeat, since their bits are ORed: CZ gives 8 | 1 = 9.
// Empty text, or dashes alone, gives 0. Other text is read as a number up to F, hexadecimal unless
// prefixed with #, so 5 sets Z and V. A lone C is the flag, not the digit.
bool MachineView::ParseFlags(const wxString& input, unsigned& flags)
{
    wxString text = input.Upper();
    text.Replace(" ", "");
    text.Replace("-", "");
    unsigned letters = 0;
    bool allLetters = true;
    for (wxUniChar c : text) {
        const char* at = std::strchr(kFlagNames, static_cast<char>(c.GetValue()));
        // strchr also finds the string's terminating NUL, so a NUL character in the text has to be
        // refused by looking at what was found.
        if (c.GetValue() > 127 || !at || *at == '\0') {
            allLetters = false;
            break;
        }
        letters |= 1u << (at - kFlagNames);
    }
    if (allLetters) {
        flags = letters;
        return true;
    }
    return ParseWord(input, false, 0xF, flags);
}

wxString MachineView::ValueText(int row) const
{
    if (!hasState)
        return wxString();
    const bool isSigned = IsSigned();
    const MachineState& s = shown;
    if (row < static_cast<int>(MachineState::kRegisters))
        return WordText(s.registers[row], isSigned);
    switch (row) {
    case ROW_Q: return WordText(s.q, isSigned);
    case ROW_MAR: return WordText(s.mar, isSigned);
    case ROW_IR: return WordText(s.ir, isSigned);
    case ROW_OPCODE: return wxString::Format("%02X", Field(s.ir, settings.opcodeShift, settings.opcodeBits));
    case ROW_FIELD_A: return wxString::Format("%X", Field(s.ir, settings.fieldAShift, 4));
    case ROW_FIELD_B: return wxString::Format("%X", Field(s.ir, settings.fieldBShift, 4));
    case ROW_PC: return wxString::Format("%03X", s.pc);
    case ROW_COUNTER: return WordText(s.counter, isSigned);
    case ROW_STACK: {
        if (s.stackDepth == 0)
            return _("empty");
        wxString text;
        for (unsigned i = 0; i < s.stackDepth; ++i)
            text += wxString::Format(i ? " %03X" : "%03X", s.stack[i]);
        return text;
    }
    case ROW_UFLAG: return FlagsText(s.uflag);
    case ROW_MFLAG: return FlagsText(s.mflag);
    default: return wxString();
    }
}

bool MachineView::IsMarked(int row) const
{
    if (!hasState || !hasBefore)
        return false;
    const MachineState& a = shown;
    const MachineState& b = before;
    if (row < static_cast<int>(MachineState::kRegisters))
        return a.registers[row] != b.registers[row];
    switch (row) {
    case ROW_Q: return a.q != b.q;
    case ROW_MAR: return a.mar != b.mar;
    case ROW_IR:
    case ROW_OPCODE:
    case ROW_FIELD_A:
    case ROW_FIELD_B: return a.ir != b.ir;
    case ROW_PC: return false;  // it changes at every step
    case ROW_COUNTER: return a.counter != b.counter;
    case ROW_STACK:
        // The entries are compared only when the depths are equal, so one depth bounds both
        // arrays, and leftovers beyond it do not count as a change.
        return a.stackDepth != b.stackDepth
            || !std::equal(a.stack.begin(), a.stack.begin() + a.stackDepth, b.stack.begin());
    case ROW_UFLAG: return a.uflag != b.uflag;
    case ROW_MFLAG: return a.mflag != b.mflag;
    default: return false;
    }
}

bool MachineView::IsEditableRow(int row) const
{
    // The operation code and the fields are cut out of IR and change with it; the stack cell may
    // show only part of its entries.
    return row != ROW_OPCODE && row != ROW_FIELD_A && row != ROW_FIELD_B && row != ROW_STACK;
}

void MachineView::Fill()
{
    ShowCycles();
    grid->BeginBatch();
    const wxColour normal = grid->GetDefaultCellBackgroundColour();
    for (int row = 0; row < ROW_COUNT; ++row) {
        // Only the cell is shortened to its width; ValueText still gives the whole stack to other
        // callers.
        grid->SetCellValue(row, 0, row == ROW_STACK ? StackCell() : ValueText(row));
        grid->SetCellBackgroundColour(row, 0, IsMarked(row) ? kChanged : normal);
        grid->SetReadOnly(row, 0, !IsEditableRow(row));
    }
    grid->EndBatch();
    // The memory view keeps these pointers and reads through them when it draws, so they must
    // point to members and not to locals. A null state empties its cells.
    memory->Show(hasState ? &shown : nullptr, hasState && hasBefore ? &before : nullptr);
    UpdateEditable();
}

void MachineView::OnCellChanging(wxGridEvent& event)
{
    const int row = event.GetRow();
    // The target is asked for only when canEdit agrees and the row takes values. A null answer
    // refuses the edit as well.
    MachineState* state = canEdit && canEdit() && IsEditableRow(row) ? editable() : nullptr;
    if (!state) {
        event.Veto();
        return;
    }
    const wxString text = event.GetString();
    unsigned value = 0;
    bool ok = false;
    if (row == ROW_UFLAG || row == ROW_MFLAG)
        ok = ParseFlags(text, value);
    else
        ok = ParseWord(text, IsSigned(), row == ROW_PC ? 0xFFF : 0xFFFF, value);
    // value is untouched by a failed parse, and the veto makes the grid keep the old text, so
    // nothing reaches the machine.
    if (!ok) {
        wxBell();
        event.Veto();
        return;
    }
    if (row < static_cast<int>(MachineState::kRegisters))
        state->registers[row] = static_cast<std::uint16_t>(value);
    else if (row == ROW_Q)
        state->q = static_cast<std::uint16_t>(value);
    else if (row == ROW_MAR)
        state->mar = static_cast<std::uint16_t>(value);
    else if (row == ROW_IR)
        state->ir = static_cast<std::uint16_t>(value);
    else if (row == ROW_PC)
        state->pc = static_cast<std::uint16_t>(value);
    else if (row == ROW_COUNTER)
        state->counter = static_cast<std::uint16_t>(value);
    else if (row == ROW_UFLAG)
        state->uflag = static_cast<std::uint8_t>(value);
    else if (row == ROW_MFLAG)
        state->mflag = static_cast<std::uint8_t>(value);
    // before is left alone, so an edited value is marked when it now differs from the one before
    // the last command. Taking the whole state also brings the rows derived from IR up to date.
    shown = *state;
    // The grid writes the typed text after this; the value shown is the
    // machine's, in the view's own form.
    CallAfter([this] {
        Fill();
        if (edited)
            edited();
    });
}
