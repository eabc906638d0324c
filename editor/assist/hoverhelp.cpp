/*
 * Turns a resting pointer into a tip about the word under it. A dwell notice first passes the
 * checks for other tips, an open completion list and check marks, then waits for a current reading
 * of the symbols. TextAt finds the token at the position and picks a text by its kind, and the tip
 * is shown at the token's start. The counter rest ties a delayed reading to the rest that asked
 * for it, since the pointer may have moved on by then.
 */
#include "assist/hoverhelp.h"

#include <cstdint>

#include <wx/intl.h>
#include <wx/stc/stc.h>

#include "check/checkdecorator.h"
#include "assist/documentsymbols.h"
#include "assist/labelnavigator.h"
#include "editing/popupplacement.h"
#include "language/languagetable.h"
#include "assist/sourcesymbols.h"

namespace {

// Expects digits that fit the prefix, as it checks none: $ reads base 16, % base 8, no prefix base
// 10. "$1F" gives 1 * 16 + 15 = 31 and "%17" gives 1 * 8 + 7 = 15. Unsigned arithmetic makes a
// number too large wrap at 32 bits instead of overflowing.
std::uint32_t NumberValue(const std::string& number)
{
    std::uint32_t base = 10;
    std::size_t first = 0;
    if (!number.empty() && (number[0] == '$' || number[0] == '%')) {
        base = number[0] == '$' ? 16 : 8;
        first = 1;
    }
    std::uint32_t value = 0;
    for (std::size_t i = first; i < number.size(); ++i) {
        const char c = number[i];
        // Setting bit 0x20 turns an upper case letter into its lower case one, so F and f both
        // give 15.
        const std::uint32_t digit = (c >= '0' && c <= '9') ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * base + digit;
    }
    return value;
}

wxString SymbolText(wxStyledTextCtrl& stc, const SourceSymbol& symbol,
                    const HoverHelp::AddressAt& addressAt)
{
    const wxString name = wxString::FromUTF8(symbol.name);
    if (symbol.kind == SourceSymbol::Kind::Constant)
        return wxString::Format(_("Constant %s: register %s, defined on line %d"), name,
                                wxString::FromUTF8(symbol.value), symbol.line + 1);
    // A negative address means there is none to tell, and the text then names the line alone.
    const int address = LabelNavigator::AddressOf(stc, symbol, addressAt);
    if (address < 0)
        return wxString::Format(_("Label %s: line %d"), name, symbol.line + 1);
    return wxString::Format(_("Label %s: line %d, address %04X"), name, symbol.line + 1, address);
}

} // namespace

HoverHelp::HoverHelp(wxStyledTextCtrl& control, const CheckDecorator& marks,
                     DocumentSymbols& symbols, AddressAt address)
    : stc(control), decorator(marks), documentSymbols(symbols), addressAt(std::move(address)),
      tip(control)
{
    stc.Bind(wxEVT_STC_DWELLSTART, &HoverHelp::OnDwellStart, this);
    stc.Bind(wxEVT_STC_DWELLEND, &HoverHelp::OnDwellEnd, this);
}

HoverHelp::~HoverHelp()
{
    stc.Unbind(wxEVT_STC_DWELLSTART, &HoverHelp::OnDwellStart, this);
    stc.Unbind(wxEVT_STC_DWELLEND, &HoverHelp::OnDwellEnd, this);
}

wxString HoverHelp::NumberText(const std::string& number)
{
    // The same 32 bits are shown twice, signed in decimal and unsigned in hexadecimal: 4294967295
    // reads as -1 and $FFFFFFFF.
    const std::uint32_t value = NumberValue(number);
    // The assembler keeps numbers as signed 32-bit values.
    return wxString::Format(_("Number %s: %d decimal, $%X hexadecimal"), wxString::FromUTF8(number),
                            static_cast<std::int32_t>(value), value);
}

wxString HoverHelp::RegisterText(const std::string& word)
{
    // Only the number's size matters: past 63 tarnic refuses it.
    unsigned number = 0;
    // Skips the letter and stops as soon as the number passes 63, so that a long row of digits
    // cannot overflow: "r99999" ends at 99.
    for (std::size_t i = 1; i < word.size() && number <= 63; ++i)
        number = number * 10 + static_cast<unsigned>(word[i] - '0');
    const wxString name = wxString::FromUTF8(word);
    if (number > 63)
        return wxString::Format(_("Register %s: there is no such register; the general "
                                  "registers are r0 to r63"), name);
    return wxString::Format(_("Register %s: general register %u of r0 to r63, through port A "
                              "or B of the register file"), name, number);
}

wxString HoverHelp::TextAt(int pos, int* start) const
{
    // A short text is read right here and is current at once. For a long one this only starts the
    // reading, and the answer stays empty with start untouched.
    documentSymbols.Refresh();
    if (!documentSymbols.IsCurrent())
        return wxString();
    return TextAt(*documentSymbols.Latest(), pos, start);
}

// The symbols must be a reading of the text the control holds now, because the token's offsets are
// used on that text directly.
wxString HoverHelp::TextAt(const SourceSymbols& symbols, int pos, int* start) const
{
    using Kind = SourceScanner::Kind;
    const char* text = stc.GetCharacterPointer();
    const std::size_t length = static_cast<std::size_t>(stc.GetLength());
    const SourceScanner::Token token = symbols.TokenAt(text, length, pos);
    const std::string word(text + token.start, token.end - token.start);
    // Set even when the text returned is empty, so the caller goes by the text and not by start.
    if (start)
        *start = static_cast<int>(token.start);
    switch (token.kind) {
    case Kind::Keyword:
    case Kind::Register:
        // The table comes first, so a register with an entry of its own gets that text. Only the
        // others go on to RegisterText, which takes what follows the first character as digits.
        if (const LanguageTable::Entry* entry = LanguageTable::Find(word.data(), word.size()))
            return LanguageTable::HoverText(*entry);
        return token.kind == Kind::Register ? RegisterText(word) : wxString();
    case Kind::Number:
        return NumberText(word);
    case Kind::Name:
        // The place of the use goes along with the name, as Resolve looks the name up from there.
        if (const SourceSymbol* symbol = symbols.Resolve(word, static_cast<int>(token.start)))
            return SymbolText(stc, *symbol, addressAt);
        return wxString();
    default:
        return wxString();
    }
}

wxString HoverHelp::GetTip() const
{
    return tip.GetText();
}

void HoverHelp::OnDwellStart(wxStyledTextEvent& event)
{
    event.Skip();
    // A tip on show stays, whether it is this one or another's; none goes
    // over the completion list.
    if (stc.CallTipActive() || PopupPlacement::OpenList(stc))
        return;
    const int pos = event.GetPosition();
    if (pos < 0 || !stc.GetScreenRect().Contains(wxGetMousePosition()))
        return;
    // Where a mark has a message, the mark's tip is the one that shows.
    if (!decorator.MessageAt(pos).empty()
        || !decorator.MessagesOnLine(decorator.LineAtY(event.GetY())).empty())
        return;
    // A long text's names may still be being read: the tip comes when
    // they are, if the pointer is still there.
    const unsigned long thisRest = ++rest;
    documentSymbols.WhenCurrent([this, pos, thisRest](const SourceSymbols& symbols) {
        // The callback runs at once for a current reading, or later for a long text. A tip or the
        // list may have opened in between, so both are asked about again.
        if (thisRest != rest || stc.CallTipActive() || PopupPlacement::OpenList(stc))
            return;
        int start = pos;
        const wxString text = TextAt(symbols, pos, &start);
        if (!text.empty())
            tip.Show(start, text);
    });
}

void HoverHelp::OnDwellEnd(wxStyledTextEvent& event)
{
    event.Skip();
    // Makes a callback still waiting for names out of date.
    ++rest;
}

