// Completion of words in the source: the language's keywords and the
// document's own labels and register names, offered in a list as the user
// types a name (or asks with Ctrl+Space), with the selected word's kind and
// meaning shown beside the list. In a jump's, call's or loop's target the
// labels come first; where a condition goes, only the conditions, and
// nowhere else; where a source goes, only what can be one.
#ifndef KESTREL_COMPLETION_H
#define KESTREL_COMPLETION_H

#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "assist/completionlist.h"
#include "language/languagetable.h"

class DocumentSymbols;
class SourceSymbols;
struct SourceSymbol;
class wxCommandEvent;
class wxKeyEvent;
class wxFocusEvent;
class wxMouseEvent;
class wxPopupWindow;
class wxStaticText;
class wxStyledTextCtrl;
class wxStyledTextEvent;

class Completion {
public:
    Completion(wxStyledTextCtrl& stc, DocumentSymbols& symbols);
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
    bool IsOpen() const { return list.IsShown(); }
    // The selected word of the open list; empty while none is open.
    wxString SelectedWord() const;
    // The list's window while it is open, else nullptr.
    const wxWindow* ListWindow() const { return list.Window(); }

private:
    // Images of the list, one per kind of word.
    enum Image { kImageLabel = 16, kImageConstant };

    // A word of the list: a keyword or one of the document's names.
    struct Candidate {
        const char* word;
        int image;
        const LanguageTable::Entry* entry;  // nullptr for the document's names
        const SourceSymbol* symbol;         // nullptr for keywords
    };
    // What the text around the caret calls for.
    enum class Place { Anywhere, Target, Condition, Source };

    void RegisterImages();
    // Start of the name that ends at the caret, or -1 where no name can be
    // typed: in a comment, or within a number.
    int NameStart() const;
    Place PlaceAt(int pos) const;
    // Shows the candidates that begin with the typed text; closes the list
    // when none does or, unless asked for, the word is already complete.
    // With namesOnly, only the names are newer: an open list whose words
    // stay the same is left alone.
    void Filter(bool asked, bool namesOnly = false);
    // The words that begin with typed (in lower case), in the list's order.
    void Match(const std::string& typed, Place place);
    // The selected word is the one typed: nothing to put in its place.
    bool SelectedIsTyped() const;
    // Puts the selected word in place of the typed text and closes the list.
    void Insert();
    void Close();
    // The keys the open list takes from the text; true when taken.
    bool ListKey(const wxKeyEvent& event);
    void OnNamesRead();
    void ShowDescription();
    void HideDescription();
    wxString DescriptionOf(const Candidate& candidate) const;

    void OnKeyDown(wxKeyEvent& event);
    void OnCharAdded(wxStyledTextEvent& event);
    void OnUpdateUI(wxStyledTextEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnClick(wxMouseEvent& event);

    wxStyledTextCtrl& stc;
    DocumentSymbols& documentSymbols;
    bool enabled = true;
    // The reading whose names the list shows, kept while they are shown.
    std::shared_ptr<const SourceSymbols> names;
    // The list was opened on names of an older text: shown again when the
    // reading of the text as it is ends.
    bool namesAwaited = false;
    bool lastAsked = false;
    // The words of the open list, in its order.
    std::vector<Candidate> shown;
    CompletionList list;
    // Where the name the open list completes begins, and where the caret
    // was when the list last followed it: a caret moved by anything else
    // closes the list.
    int wordStart = -1;
    int caretAtList = -1;
    wxPopupWindow* popup = nullptr;
    wxStaticText* popupText = nullptr;
};

#endif
