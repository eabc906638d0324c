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
class wxStyledTextCtrl;
class wxStyledTextEvent;

class HoverHelp {
public:
    // See LabelNavigator::AddressAt.
    using AddressAt = std::function<int(int line)>;

    HoverHelp(wxStyledTextCtrl& stc, const CheckDecorator& decorator, AddressAt addressAt);
    ~HoverHelp();
    HoverHelp(const HoverHelp&) = delete;
    HoverHelp& operator=(const HoverHelp&) = delete;

    // The help for a document position, empty when there is none; start
    // receives where the word it is about begins.
    wxString TextAt(int pos, int* start = nullptr) const;
    // The text of the tip on show, empty when there is none.
    wxString GetTip() const;

    // A number as the assembler reads it ("12", "$1F", "%17"), 32-bit wrap.
    static wxString NumberText(const std::string& number);
    // A general register rN as written.
    static wxString RegisterText(const std::string& word);

private:
    void OnDwellStart(wxStyledTextEvent& event);

    wxStyledTextCtrl& stc;
    const CheckDecorator& decorator;
    AddressAt addressAt;
    DwellTip tip;
};

#endif
