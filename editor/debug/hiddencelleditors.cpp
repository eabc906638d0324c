#include "debug/hiddencelleditors.h"

#include <wx/grid.h>

namespace {

void DestroyEditor(wxGrid* grid, int row, int col)
{
    if (grid->IsCellEditControlEnabled())
        return;
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    if (editor->IsCreated())
        editor->Destroy();
    editor->DecRef();
}

} // namespace

void HiddenCellEditors::Drop(wxGrid* grid)
{
    grid->Bind(wxEVT_GRID_EDITOR_HIDDEN, [grid](wxGridEvent& event) {
        event.Skip();
        const int row = event.GetRow();
        const int col = event.GetCol();
        grid->CallAfter([grid, row, col] { DestroyEditor(grid, row, col); });
    });
    // Enter and Tab end the edit and move on at once, which may scroll the
    // grid before the editor is gone: the edit is ended here first.
    grid->Bind(wxEVT_KEY_DOWN, [grid](wxKeyEvent& event) {
        event.Skip();
        const int key = event.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_TAB) || !grid->IsCellEditControlEnabled())
            return;
        const int row = grid->GetGridCursorRow();
        const int col = grid->GetGridCursorCol();
        grid->DisableCellEditControl();
        DestroyEditor(grid, row, col);
    });
}
