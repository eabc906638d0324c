// Parameter hints: once "(" is typed after a micro-operation or function
// that takes operands, a tip shows its forms with the operand at the caret
// highlighted, or the condition mnemonics where a condition goes. The tip
// follows the caret and closes at ")", at Escape, or when the caret leaves
// the parentheses.
#ifndef KESTREL_PARAMETERHINTS_H
#define KESTREL_PARAMETERHINTS_H

#include <wx/string.h>

#include "language/languagetable.h"

class wxCommandEvent;
class wxKeyEvent;
class wxStyledTextCtrl;
class wxStyledTextEvent;

class ParameterHints {
public:
    explicit ParameterHints(wxStyledTextCtrl& stc);
    ~ParameterHints();
    ParameterHints(const ParameterHints&) = delete;
    ParameterHints& operator=(const ParameterHints&) = delete;

    // Off, no tip is shown.
    void Enable(bool on);
    // Shows the tip of the call around the caret, as its "(" did: after
    // Escape, or when it was never opened.
    void Show();
    // The tip's text, empty while none is shown, and the bytes of its UTF-8
    // that are highlighted.
    wxString TipShown() const;
    void HighlightShown(int& start, int& end) const;

    // The call around a position: the micro-operation or function before its
    // "(" and which operand, from 0, the position is in.
    struct Call {
        const LanguageTable::Entry* entry = nullptr;
        int start = 0;  // where the word begins
        int operand = 0;
    };
    static bool FindCall(wxStyledTextCtrl& stc, int pos, Call& call);

private:
    void Update();
    void Close();
    // The forms that reach the operand, and the conditions where one goes.
    void Compose(const Call& call, wxString& text, int& highlightStart, int& highlightEnd) const;

    void OnCharAdded(wxStyledTextEvent& event);
    void OnUpdateUI(wxStyledTextEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnListClosed(wxCommandEvent& event);

    wxStyledTextCtrl& stc;
    bool enabled = true;
    // A tip was opened by "(" and has not been closed since.
    bool active = false;
    // The completion list took the tip's place for a while.
    bool covered = false;
    wxString tip;
    int highlightStart = 0;
    int highlightEnd = 0;
    int tipPosition = -1;
};

#endif
