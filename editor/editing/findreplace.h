// Find and replace in the source editor with the toolkit's find/replace
// dialog: match case, whole word, either direction, wrapping around the
// ends of the document with a note, and Replace All as one undo step. The
// last search stays for Find Next and Find Previous while the program runs.
#ifndef KESTREL_FINDREPLACE_H
#define KESTREL_FINDREPLACE_H

#include <functional>
#include <utility>
#include <vector>

#include <wx/event.h>
#include <wx/fdrepdlg.h>

class wxStyledTextCtrl;

class FindReplace : public wxEvtHandler {
public:
    using Note = std::function<void(const wxString& text)>;

    // The dialogs belong to parent; notes (wrapped, not found, how many
    // were replaced) go to note.
    FindReplace(wxWindow* parent, wxStyledTextCtrl& editor, Note note);
    ~FindReplace() override;

    void ShowFind();
    void ShowReplace();
    // The last search again, forwards or backwards; without one, the Find
    // dialog opens.
    void FindNext();
    void FindPrevious();

    // Selects the next match of the last search after the selection (before
    // it, backwards), going round the end of the document when needed.
    bool Find(bool forward);
    // Replaces the selection when it is a match, then finds the next one.
    bool Replace();
    // Replaces every match in the document as one undo step; returns how many.
    int ReplaceAll();

    wxFindReplaceData& GetData() { return data; }
    wxFindReplaceDialog* GetDialog() const { return dialog; }

private:
    using Match = std::pair<int, int>;

    void ShowDialog(bool replace);
    int SearchFlags() const;
    // Whether the control's own search can do it: it folds the case of
    // ASCII letters only.
    bool ControlSearches() const;
    // Start of the first match of the search text within [from, to), or -1;
    // from > to searches backwards. The match is left as the target.
    int Search(int from, int to);
    // Every match within [from, to), in order, found without the control.
    std::vector<Match> FoldedMatches(int from, int to);
    std::vector<Match> AllMatches();
    bool IsWholeWord(int start, int end);
    bool SelectionIsMatch();

    void OnFind(wxFindDialogEvent& event);
    void OnReplace(wxFindDialogEvent& event);
    void OnReplaceAll(wxFindDialogEvent& event);
    void OnClose(wxFindDialogEvent& event);

    wxWindow* parent;
    wxStyledTextCtrl& editor;
    Note note;
    wxFindReplaceData data;
    wxFindReplaceDialog* dialog = nullptr;
};

#endif
