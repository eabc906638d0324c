#include "debug/hiddencelleditors.h"

#include <wx/grid.h>

void HiddenCellEditors::Drop(wxGrid* grid)
{
    grid->Bind(wxEVT_GRID_EDITOR_HIDDEN, [grid](wxGridEvent& event) {
        event.Skip();
        const int row = event.GetRow();
        const int col = event.GetCol();
        grid->CallAfter([grid, row, col] {
            if (grid->IsCellEditControlEnabled())
                return;
            wxGridCellEditor* editor = grid->GetCellEditor(row, col);
            if (editor->IsCreated())
                editor->Destroy();
            editor->DecRef();
        });
    });
}
