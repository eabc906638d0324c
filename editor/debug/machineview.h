// The machine in view beside the error list: r0-r63, Q, MAR, IR with its
// operation code and register fields, the micro program counter, the
// sequencer's counter and stack, uflag and mflag by their flags, and the
// cycle count; beside them the memory. Hexadecimal, or signed decimal at the tick of a box; the
// values the last command changed stand out; while the machine is stopped,
// a value typed over another goes into the machine.
#ifndef KESTREL_MACHINEVIEW_H
#define KESTREL_MACHINEVIEW_H

#include <cstdint>
#include <functional>

#include <wx/panel.h>

#include "machine.h"

class MemoryView;
class wxBoxSizer;
class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxStaticText;

class MachineView : public wxPanel {
public:
    enum Row {
        ROW_Q = MachineState::kRegisters,
        ROW_MAR,
        ROW_IR,
        ROW_OPCODE,
        ROW_FIELD_A,
        ROW_FIELD_B,
        ROW_PC,
        ROW_COUNTER,
        ROW_STACK,
        ROW_UFLAG,
        ROW_MFLAG,
        ROW_COUNT
    };

    MachineView(wxWindow* parent, wxWindowID id);

    // canEdit tells whether the machine takes an edit now (stopped, with a
    // current program); target answers the state it goes into, and edited
    // is told after one went in.
    void SetEditing(std::function<bool()> canEdit, std::function<MachineState*()> target,
                    std::function<void()> edited);
    // Editing turned on or off as canEdit now says.
    void UpdateEditable();

    // The machine as it stands, and as it stood before the last command
    // (nullptr: nothing is marked).
    void Show(const MachineState& state, const MachineState* before, std::uint64_t cycles,
              const MachineSettings& settings);
    // No program: the values go.
    void Clear();

    bool IsSigned() const;
    void SetSigned(bool on);
    wxGrid* GetGrid() const { return grid; }
    MemoryView* GetMemoryView() const { return memory; }
    bool IsSideBySide() const;
    // The height that shows every part at this width, laid out as it
    // would be there.
    int LeastHeight(int width) const;
    // The text of a row's value, and whether the last command changed it.
    wxString ValueText(int row) const;
    bool IsMarked(int row) const;

    // "Z - - C" for bits 0 Z, 1 N, 2 V, 3 C; and back, also from a number.
    static wxString FlagsText(unsigned flags);
    static bool ParseFlags(const wxString& text, unsigned& flags);
    // A 16-bit value as hexadecimal or signed decimal, and back: hexadecimal
    // digits (with or without 0x), or a decimal number with a sign, or "#"
    // and decimal digits.
    static wxString WordText(unsigned value, bool isSigned);
    static bool ParseWord(const wxString& text, bool isSigned, unsigned limit, unsigned& value);

private:
    void Fill();
    void OnCellChanging(wxGridEvent& event);
    void OnSignedToggled(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    // The registers beside the memory where the width has room for both,
    // above it otherwise.
    void Arrange(int width);
    bool FitsSideBySide(int width) const;
    wxString StackCell() const;
    void ShowCycles();
    bool IsEditableRow(int row) const;

    std::function<bool()> canEdit;
    std::function<MachineState*()> editable;
    std::function<void()> edited;
    wxGrid* grid = nullptr;
    MemoryView* memory = nullptr;
    wxCheckBox* signedBox = nullptr;
    wxStaticText* cyclesText = nullptr;
    wxBoxSizer* views = nullptr;
    MachineState shown{};
    MachineState before{};
    bool hasBefore = false;
    bool hasState = false;
    std::uint64_t cycles = 0;
    MachineSettings settings;
};

#endif
