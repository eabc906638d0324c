// The machine's memory beside its registers: rows of hexadecimal words
// with their addresses (eight, or as many of 4, 2 and 1 as the width
// shows whole), a field to go to an address, the word at MAR
// outlined in blue and the words the last command changed in orange; while
// the machine is stopped a word typed over another goes into the machine.
#ifndef KESTREL_MEMORYVIEW_H
#define KESTREL_MEMORYVIEW_H

#include <functional>

#include <wx/panel.h>

#include "machinestate.h"

class wxGrid;
class wxGridEvent;
class wxTextCtrl;

class MemoryView : public wxPanel {
public:
    static constexpr int kMaxColumns = 8;

    MemoryView(wxWindow* parent, wxWindowID id);

    // The width that shows the address field and the given number of
    // words a row whole.
    int WidthFor(int columns) const;
    int Columns() const;

    // As for the registers (see MachineView::SetEditing).
    void SetEditing(std::function<bool()> canEdit, std::function<MachineState*()> target,
                    std::function<void()> edited);
    // state and before stay owned by the caller and must outlive the view's
    // next Show or Clear; before may be null.
    void Show(const MachineState* state, const MachineState* before);
    void UpdateEditable();

    // Scrolls to the row of address and selects its word.
    void GoTo(unsigned address);
    wxGrid* GetGrid() const { return grid; }
    wxTextCtrl* GetAddressField() const { return addressField; }
    wxString WordText(unsigned address) const;
    bool IsMarked(unsigned address) const;
    bool IsAtMar(unsigned address) const;

private:
    class Table;
    void OnGoTo(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCellChanging(wxGridEvent& event);
    void SetColumns(int columns);

    std::function<bool()> canEdit;
    std::function<MachineState*()> editable;
    std::function<void()> edited;
    wxGrid* grid = nullptr;
    wxTextCtrl* addressField = nullptr;
    wxSizer* addressRow = nullptr;
    Table* table = nullptr;
};

#endif
