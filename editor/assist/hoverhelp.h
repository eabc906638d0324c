// Help where the pointer rests on the text: a keyword's forms and what it
// does, a label's line and address, the register a named constant stands
// for, a number's value in decimal and hexadecimal. The check's error and
// warning marks speak first: where they have a message, their tip shows.
#ifndef KESTREL_HOVERHELP_H
#define KESTREL_HOVERHELP_H

#include <functional>
#include <string>

#include <wx/string.h>

#include "editing/dwelltip.h"

class CheckDecorator;
class DocumentSymbols;
class SourceSymbols;
class wxStyledTextCtrl;
class wxStyledTextEvent;

class HoverHelp {
public:
    // See LabelNavigator::AddressAt.
    using AddressAt = std::function<int(int line)>;

    // The names come from symbols, read once per change for all that use
    // them: a rest of the pointer reads no text.
    HoverHelp(wxStyledTextCtrl& stc, const CheckDecorator& decorator, DocumentSymbols& symbols,
              AddressAt addressAt);
    ~HoverHelp();
    HoverHelp(const HoverHelp&) = delete;
    HoverHelp& operator=(const HoverHelp&) = delete;

    // The help for a document position, empty when there is none (and
    // while the names of a long text are still being read); start receives
    // where the word it is about begins.
    wxString TextAt(int pos, int* start = nullptr) const;
    // The text of the tip on show, empty when there is none.
    wxString GetTip() const;

    // A number as the assembler reads it ("12", "$1F", "%17"), 32-bit wrap.
    static wxString NumberText(const std::string& number);
    // A general register rN as written.
    static wxString RegisterText(const std::string& word);

private:
    wxString TextAt(const SourceSymbols& symbols, int pos, int* start) const;
    void OnDwellStart(wxStyledTextEvent& event);
    void OnDwellEnd(wxStyledTextEvent& event);

    wxStyledTextCtrl& stc;
    const CheckDecorator& decorator;
    DocumentSymbols& documentSymbols;
    AddressAt addressAt;
    // Counts the pointer's rests and moves, so that names read after the
    // pointer moved on show nothing.
    unsigned long rest = 0;
    DwellTip tip;
};

#endif
