/*
 * Turns a step through the list into a selected row and a caret position in the editor. The list's
 * selection is the only record of the current place, so a row the user selects is where the next
 * step starts.
 */
#include "assemble/errornavigator.h"

#include <wx/listctrl.h>

#include "assemble/assemblerrunner.h"
#include "editing/stc.h"

ErrorNavigator::ErrorNavigator(wxListCtrl& list, Stc& editor) : list(list), editor(editor)
{
}

bool ErrorNavigator::CanMove() const
{
    return list.GetItemCount() > 0;
}

void ErrorNavigator::Next()
{
    Move(+1);
}

void ErrorNavigator::Previous()
{
    Move(-1);
}

// Adding count keeps the remainder from going negative: of 3 rows, a step back from row 0 gives (0
// - 1 + 3) % 3 = 2, and a step on from row 2 gives 0.
void ErrorNavigator::Move(int step)
{
    const long count = list.GetItemCount();
    if (count == 0)
        return;
    const long selected = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    long item;
    if (selected < 0)
        item = step > 0 ? 0 : count - 1;
    else
        item = (selected + step + count) % count;
    GoTo(item);
}

void ErrorNavigator::GoTo(long item)
{
    // Clears every selected row first, so that Move finds just the new one next time.
    for (long other = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); other >= 0;
         other = list.GetNextItem(other, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        list.SetItemState(other, 0, wxLIST_STATE_SELECTED);
    list.SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list.EnsureVisible(item);

    // The assembler counts lines from 1, the control from 0.
    const int line = AssemblerRunner::LineNumber(list.GetItemText(item, 0)) - 1;
    editor.MarkErrorLine(line);
    // A row without a number gives -1, and the text may have become shorter since the run; the
    // caret then stays put.
    if (line < 0 || line >= editor.GetLineCount())
        return;
    // The caret at the start of the line, the line in view, and the keyboard
    // where the fix will be typed.
    editor.GotoPos(editor.PositionFromLine(line));
    editor.EnsureVisibleEnforcePolicy(line);
    editor.SetFocus();
}
