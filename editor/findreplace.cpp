/*
 * Drives searching and replacing in the editor from one find or replace dialog and from direct
 * calls. Texts and flags live in data, which the dialog edits and every search reads. Both Find
 * and ReplaceAll go through Search, which leaves the match as the control's target range;
 * replacing and selecting then work on that range, so no other search may come between. Outcomes
 * are reported through note.
 */
#include "findreplace.h"

#include <wx/intl.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

FindReplace::FindReplace(wxWindow* parent, wxStyledTextCtrl& editor, Note note)
    : parent(parent), editor(editor), note(std::move(note)), data(wxFR_DOWN)
{
}

FindReplace::~FindReplace()
{
    // The dialog goes with its parent; its events must not reach us after.
    if (dialog)
        dialog->Destroy();
}

void FindReplace::ShowFind()
{
    ShowDialog(false);
}

void FindReplace::ShowReplace()
{
    ShowDialog(true);
}

void FindReplace::ShowDialog(bool replace)
{
    // Whether the dialog has a replace field is settled when it is built, so the other kind needs
    // a new one; data keeps the texts and flags.
    if (dialog && dialog->HasFlag(wxFR_REPLACEDIALOG) != replace) {
        dialog->Destroy();
        dialog = nullptr;
    }
    // A selection on one line is what the user most likely looks for.
    const wxString selected = editor.GetSelectedText();
    if (!selected.empty() && !selected.Contains("\n") && !selected.Contains("\r"))
        data.SetFindString(selected);
    if (!dialog) {
        dialog = new wxFindReplaceDialog(parent, &data, replace ? _("Replace") : _("Find"),
                                         replace ? wxFR_REPLACEDIALOG : 0);
        dialog->Bind(wxEVT_FIND, &FindReplace::OnFind, this);
        dialog->Bind(wxEVT_FIND_NEXT, &FindReplace::OnFind, this);
        dialog->Bind(wxEVT_FIND_REPLACE, &FindReplace::OnReplace, this);
        dialog->Bind(wxEVT_FIND_REPLACE_ALL, &FindReplace::OnReplaceAll, this);
        dialog->Bind(wxEVT_FIND_CLOSE, &FindReplace::OnClose, this);
    }
    dialog->Show();
    dialog->Raise();
}

void FindReplace::FindNext()
{
    if (data.GetFindString().empty())
        ShowFind();
    else
        Find(true);
}

void FindReplace::FindPrevious()
{
    if (data.GetFindString().empty())
        ShowFind();
    else
        Find(false);
}

// The direction is not among these flags; Search expresses it by the order of its two positions.
int FindReplace::SearchFlags() const
{
    int flags = 0;
    if (data.GetFlags() & wxFR_MATCHCASE)
        flags |= wxSTC_FIND_MATCHCASE;
    if (data.GetFlags() & wxFR_WHOLEWORD)
        flags |= wxSTC_FIND_WHOLEWORD;
    return flags;
}

// Searches backwards when from is greater than to. Returns the start of the match, or a negative
// number, and on success the target range spans the match.
int FindReplace::Search(int from, int to)
{
    // The control keeps UTF-8 whatever the file's encoding, and the search
    // text is handed over the same way, so Latin-1 files match alike.
    editor.SetTargetRange(from, to);
    editor.SetSearchFlags(SearchFlags());
    return editor.SearchInTarget(data.GetFindString());
}

bool FindReplace::Find(bool forward)
{
    const wxString& what = data.GetFindString();
    if (what.empty())
        return false;
    const int length = editor.GetLength();
    // Starting at the far edge of the selection keeps the current match from being found again at
    // once.
    const int from = forward ? editor.GetSelectionEnd() : editor.GetSelectionStart();
    int found = Search(from, forward ? length : 0);
    bool wrapped = false;
    if (found < 0) {
        // The second pass covers the whole document, so a single match that is already selected is
        // found again and reported as wrapped.
        found = Search(forward ? 0 : length, forward ? length : 0);
        wrapped = true;
    }
    if (found < 0) {
        note(wxString::Format(_("'%s' was not found"), what));
        wxBell();
        return false;
    }
    const int end = editor.GetTargetEnd();
    if (forward)
        editor.SetSelection(found, end);
    else
        editor.SetSelection(end, found);
    editor.EnsureCaretVisible();
    if (!wrapped)
        note(wxEmptyString);
    else if (forward)
        note(_("Passed the end of the document; continued from the start"));
    else
        note(_("Passed the start of the document; continued from the end"));
    return true;
}

// Tests the selection with the same flags as a search. With "cat" sought and "cats" selected, the
// match starts in the right place but ends one short, so the answer is false. On true the target
// is left on the selection, which Replace relies on.
bool FindReplace::SelectionIsMatch()
{
    const int start = editor.GetSelectionStart();
    const int end = editor.GetSelectionEnd();
    return start != end && Search(start, end) == start && editor.GetTargetEnd() == end;
}

// Changes text only when the selection is a match; otherwise the call merely moves to the next
// one. The result tells whether another match was found, not whether something was replaced.
bool FindReplace::Replace()
{
    if (data.GetFindString().empty())
        return false;
    if (SelectionIsMatch()) {
        // The target is the selection: replace it and go on behind it.
        editor.ReplaceTarget(data.GetReplaceString());
        editor.SetSelection(editor.GetTargetEnd(), editor.GetTargetEnd());
    }
    return Find((data.GetFlags() & wxFR_DOWN) != 0);
}

int FindReplace::ReplaceAll()
{
    if (data.GetFindString().empty())
        return 0;
    int count = 0;
    int from = 0;
    // Groups all the replacements into one undo step.
    editor.BeginUndoAction();
    while (Search(from, editor.GetLength()) >= 0) {
        editor.ReplaceTarget(data.GetReplaceString());
        // Going on behind the inserted text keeps it from being searched again. Replacing "a" by
        // "aa" in "aba" gives "aabaa" with a count of 2, and the loop ends; the length is read
        // anew each round because it changes.
        from = editor.GetTargetEnd();
        ++count;
    }
    editor.EndUndoAction();
    if (count == 0)
        wxBell();
    note(wxString::Format(_("Occurrences replaced: %d"), count));
    return count;
}

void FindReplace::OnFind(wxFindDialogEvent&)
{
    // The dialog has already written its text and flags into data.
    Find((data.GetFlags() & wxFR_DOWN) != 0);
}

void FindReplace::OnReplace(wxFindDialogEvent&)
{
    Replace();
}

void FindReplace::OnReplaceAll(wxFindDialogEvent&)
{
    ReplaceAll();
}

void FindReplace::OnClose(wxFindDialogEvent&)
{
    dialog->Destroy();
    // Cleared so that the next ShowDialog builds a new dialog and the destructor does not destroy
    // this one again.
    dialog = nullptr;
}
