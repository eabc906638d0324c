// Completion of words in the source: the language's keywords and the
// document's own labels and register names, offered in a list as the user
// types a name (or asks with Ctrl+Space), with the selected word's kind and
// meaning shown beside the list.
#ifndef KESTREL_COMPLETION_H
#define KESTREL_COMPLETION_H

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "language/languagetable.h"

class wxKeyEvent;
class wxFocusEvent;
class wxPopupWindow;
class wxStaticText;
class wxStyledTextCtrl;
class wxStyledTextEvent;

class Completion {
public:
    explicit Completion(wxStyledTextCtrl& stc);
    ~Completion();
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;

    // Off, nothing is offered, by key or by typing.
    void Enable(bool on);
    // Opens the list for the name before the caret, even an empty one.
    void Show();
    // The words of the open list, in its order; empty while none is open.
    wxArrayString Offered() const;
    // What the description beside the list says; empty while none is shown.
    wxString DescriptionShown() const;

private:
    // Images of the list, one per kind of word.
    enum Image { kImageLabel = 16, kImageConstant };

    struct Candidate {
        wxString word;
        int image;
        const LanguageTable::Entry* entry;  // nullptr for the document's names
        wxString detail;                    // a name's own line
    };

    void RegisterImages();
    // Start of the name that ends at the caret, or -1 where no name can be
    // typed: in a comment, or within a number.
    int NameStart() const;
    // The keywords and the document's names; asked, names read afresh
    // when the text changed since they were last read.
    void Collect(bool asked);
    void ReadNames();
    // Shows the candidates that begin with the typed text; closes the list
    // when none does or, unless asked for, the word is already complete.
    void Filter(bool asked);
    void ShowDescription();
    void HideDescription();
    wxString DescriptionOf(const Candidate& candidate) const;

    void OnKeyDown(wxKeyEvent& event);
    void OnCharAdded(wxStyledTextEvent& event);
    void OnCharDeleted(wxStyledTextEvent& event);
    void OnSelectionChange(wxStyledTextEvent& event);
    void OnListClosed(wxStyledTextEvent& event);
    void OnUpdateUI(wxStyledTextEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnModified(wxStyledTextEvent& event);
    void OnSavePoint(wxStyledTextEvent& event);

    wxStyledTextCtrl& stc;
    bool enabled = true;
    // The words of the list being shown, sorted without regard to case,
    // and those that match the typed text.
    std::vector<Candidate> candidates;
    std::vector<const Candidate*> shown;
    // The document's names, read again after a pause in typing, so that a
    // keystroke never waits for the whole text to be read.
    std::vector<Candidate> names;
    bool namesRead = false;
    bool namesStale = true;
    // While the list is being shown: the description follows once it is.
    bool showingList = false;
    wxTimer namesTimer;
    wxPopupWindow* popup = nullptr;
    wxStaticText* popupText = nullptr;
};

#endif
