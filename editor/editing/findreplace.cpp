/*
 * Searches and replaces in the editor, driven by the dialog's events or by direct calls, with the
 * search text and flags shared through data. Find, Replace and ReplaceAll all rest on two ways of
 * matching: the control's own search, or a folded comparison of code points where the control
 * cannot ignore case. Either way positions are byte offsets in the control's UTF-8 text. Search
 * leaves its match as the control's target, which Find and Replace read straight afterwards, so
 * nothing may move the target in between.
 */
#include "editing/findreplace.h"

#include <algorithm>
#include <cctype>

#include <glib.h>

#include <wx/intl.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

namespace {

// Text as lower-case code points, with the byte offset where each begins
// (and one more for the end).
struct FoldedText {
    std::vector<gunichar> chars;
    std::vector<int> offsets;
};

// Folds one code point at a time but records offsets in the original bytes, since a lower-case
// form can differ in length. "Äb", the bytes C3 84 62, gives the characters ä and b with the
// offsets 0, 2 and 3.
FoldedText Fold(const char* bytes, int length)
{
    FoldedText text;
    int offset = 0;
    while (offset < length) {
        text.offsets.push_back(offset);
        text.chars.push_back(g_unichar_tolower(g_utf8_get_char(bytes + offset)));
        offset = static_cast<int>(g_utf8_next_char(bytes + offset) - bytes);
    }
    text.offsets.push_back(length);
    return text;
}

bool IsAscii(const wxString& text)
{
    return std::all_of(text.begin(), text.end(), [](wxUniChar c) { return c.IsAscii(); });
}

// Scintilla's word characters: letters, digits, '_' and every byte of a
// character beyond ASCII.
bool IsWordByte(int byte)
{
    // isalnum is defined only for unsigned char values and EOF, so callers must pass 0 to 255.
    return byte >= 0x80 || byte == '_' || isalnum(byte);
}

} // namespace

// The dialog works on data through a pointer, so the text and flags outlast each dialog. wxFR_DOWN
// makes the first search go forwards.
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
    // Find or replace is fixed when a dialog is made, so changing over needs a new one; a dialog
    // of the right kind is used again.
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

int FindReplace::SearchFlags() const
{
    int flags = 0;
    if (data.GetFlags() & wxFR_MATCHCASE)
        flags |= wxSTC_FIND_MATCHCASE;
    if (data.GetFlags() & wxFR_WHOLEWORD)
        flags |= wxSTC_FIND_WHOLEWORD;
    return flags;
}

bool FindReplace::ControlSearches() const
{
    // With match case nothing needs folding, and ASCII text is within the control's reach. "Größe"
    // without match case is not, and goes to FoldedMatches. An empty text counts as ASCII and so
    // stays with the control.
    return (data.GetFlags() & wxFR_MATCHCASE) || IsAscii(data.GetFindString());
}

int FindReplace::Search(int from, int to)
{
    // The control keeps UTF-8 whatever the file's encoding, and the search
    // text is handed over the same way, so Latin-1 files match alike.
    if (ControlSearches()) {
        editor.SetTargetRange(from, to);
        editor.SetSearchFlags(SearchFlags());
        return editor.SearchInTarget(data.GetFindString());
    }
    const std::vector<Match> matches = FoldedMatches(std::min(from, to), std::max(from, to));
    if (matches.empty())
        return -1;
    // The matches are in ascending order, so the one nearest to from is the first going forwards
    // and the last going backwards.
    const Match& match = from <= to ? matches.front() : matches.back();
    // Sets the target as SearchInTarget would, so callers need not know which way was taken.
    editor.SetTargetRange(match.first, match.second);
    return match.first;
}

std::vector<FindReplace::Match> FindReplace::FoldedMatches(int from, int to)
{
    const wxScopedCharBuffer what = data.GetFindString().utf8_str();
    const FoldedText pattern = Fold(what.data(), static_cast<int>(what.length()));
    const wxCharBuffer raw = editor.GetTextRangeRaw(from, to);
    const FoldedText text = Fold(raw.data(), static_cast<int>(raw.length()));
    const size_t count = pattern.chars.size();
    std::vector<Match> matches;
    // The pattern must not be empty, or the step at the end of the loop would undo the loop's own;
    // ControlSearches keeps an empty text away from here.
    for (size_t i = 0; i + count <= text.chars.size(); ++i) {
        if (!std::equal(pattern.chars.begin(), pattern.chars.end(), text.chars.begin() + i))
            continue;
        const int start = from + text.offsets[i];
        // The entry behind the last matched character is its end. The extra offset from Fold makes
        // this hold for a match at the very end of the text.
        const int end = from + text.offsets[i + count];
        if ((data.GetFlags() & wxFR_WHOLEWORD) && !IsWholeWord(start, end))
            continue;
        matches.emplace_back(start, end);
        // Together with the loop's ++i this goes on right behind the match, so matches never
        // overlap: "ää" in "äääää" is found at bytes 0 to 4 and 4 to 8.
        i += count - 1;
    }
    return matches;
}

bool FindReplace::IsWholeWord(int start, int end)
{
    // The start and end of the document count as word boundaries, and no byte is read beyond them.
    const bool before = start > 0 && IsWordByte(editor.GetCharAt(start - 1) & 0xFF);
    const bool after = end < editor.GetLength() && IsWordByte(editor.GetCharAt(end) & 0xFF);
    return !before && !after;
}

std::vector<FindReplace::Match> FindReplace::AllMatches()
{
    const int length = editor.GetLength();
    if (!ControlSearches())
        return FoldedMatches(0, length);
    std::vector<Match> matches;
    int from = 0;
    // from must not pass length, since Search would take that as a search backwards.
    while (from <= length && Search(from, length) >= 0) {
        matches.emplace_back(editor.GetTargetStart(), editor.GetTargetEnd());
        // Goes on behind the match, but by at least one position, so that even an empty target
        // could not hold the loop in place.
        from = std::max(editor.GetTargetEnd(), editor.GetTargetStart() + 1);
    }
    return matches;
}

bool FindReplace::Find(bool forward)
{
    const wxString& what = data.GetFindString();
    if (what.empty())
        return false;
    const int length = editor.GetLength();
    // Starting at the selection's far edge keeps a match that is already selected from being found
    // again at once.
    const int from = forward ? editor.GetSelectionEnd() : editor.GetSelectionStart();
    int found = Search(from, forward ? length : 0);
    bool wrapped = false;
    if (found < 0) {
        // The second search covers the whole document, not just the part left out, so a sole match
        // that is already selected is found again and reported as wrapped.
        found = Search(forward ? 0 : length, forward ? length : 0);
        wrapped = true;
    }
    if (found < 0) {
        note(wxString::Format(_("'%s' was not found"), what));
        wxBell();
        return false;
    }
    // The caret goes to the end the search moves towards.
    const int end = editor.GetTargetEnd();
    // For a match from 10 to 14 the caret ends at 14 going forwards and at 10 going backwards,
    // with the anchor at the other end.
    editor.SetAnchor(forward ? found : end);
    editor.SetCurrentPos(forward ? end : found);
    editor.EnsureCaretVisible();
    if (!wrapped)
        note(wxEmptyString);
    else if (forward)
        note(_("Passed the end of the document; continued from the start"));
    else
        note(_("Passed the start of the document; continued from the end"));
    return true;
}

bool FindReplace::SelectionIsMatch()
{
    const int start = editor.GetSelectionStart();
    const int end = editor.GetSelectionEnd();
    // Both ends must agree: with "foobar" selected and "foo" sought, the match starts in the right
    // place but ends too early. On success the target equals the selection, which Replace relies
    // on.
    return start != end && Search(start, end) == start && editor.GetTargetEnd() == end;
}

bool FindReplace::Replace()
{
    if (data.GetFindString().empty())
        return false;
    if (SelectionIsMatch()) {
        // The target is the selection: replace it and go on behind it.
        editor.ReplaceTarget(data.GetReplaceString());
        // The target now spans the inserted text, so a search forwards starts behind it and does
        // not match inside the replacement.
        editor.SetSelection(editor.GetTargetEnd(), editor.GetTargetEnd());
    }
    return Find((data.GetFlags() & wxFR_DOWN) != 0);
}

int FindReplace::ReplaceAll()
{
    if (data.GetFindString().empty())
        return 0;
    // All matches are collected before the first change, so replacing "a" with "aa" does not find
    // the inserted letters.
    const std::vector<Match> matches = AllMatches();
    // From the last to the first, so that the earlier positions stay true.
    editor.BeginUndoAction();
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        editor.SetTargetRange(match->first, match->second);
        editor.ReplaceTarget(data.GetReplaceString());
    }
    editor.EndUndoAction();
    const int count = static_cast<int>(matches.size());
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
    // The pointer is cleared so that ShowDialog builds a new dialog next time. data stays, so
    // FindNext and FindPrevious still know the last search.
    dialog->Destroy();
    dialog = nullptr;
}
