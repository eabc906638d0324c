/*
 * Shows the control word of the statement at the caret, or a message when there is none. ShowCaret
 * is the centre: it stores the caret, finds the entries on its line, picks one by counting
 * semicolons and redraws only if the result differs from what is on screen. SetListing supplies
 * new entries and replays the stored caret through it, while SetState drops the entries and puts
 * up a message. The index shown and the copy shownEntry together decide whether a redraw can be
 * skipped.
 */
#include "microinstructionpanel.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cctype>

#include "microworddecoder.h"
#include "sourcelanguage.h"

MicroinstructionPanel::MicroinstructionPanel(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "microinstruction")
{
    heading = new wxStaticText(this, wxID_ANY, wxEmptyString);
    fields = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "microFields");
    fields->InsertColumn(0, _("Field"), wxLIST_FORMAT_LEFT, 95);
    fields->InsertColumn(1, _("Bits"), wxLIST_FORMAT_LEFT, 50);
    fields->InsertColumn(2, _("Value"), wxLIST_FORMAT_RIGHT, 50);
    fields->InsertColumn(3, _("Meaning"), wxLIST_FORMAT_LEFT, 460);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(heading, 0, wxEXPAND | wxALL, 3);
    sizer->Add(fields, 1, wxEXPAND);
    SetSizer(sizer);
    // The state is Checking already, but shown is still -2, so SetState does not return early and
    // the first message is drawn.
    SetState(State::Checking);
}

void MicroinstructionPanel::SetListing(const std::vector<ListingEntry>& listing)
{
    entries = listing;
    state = State::Ready;
    // The old index may now mean another entry, so it is reset to a value ShowCaret never
    // computes; otherwise an equal index would end the update early.
    shown = -2;
    ShowCaret(caretLine, caretText, caretColumn);
}

void MicroinstructionPanel::SetState(State newState)
{
    if (newState == state && shown == -1)
        return;
    state = newState;
    entries.clear();
    shown = -1;
    switch (state) {
    case State::Off:
        ShowMessage(_("Check While Typing is off: turn it on in the Assembler menu to see the "
                      "microinstruction under the caret."));
        break;
    case State::Checking: ShowMessage(_("Checking the text...")); break;
    case State::Failed: ShowMessage(_("The text could not be checked.")); break;
    case State::SecondPassStopped:
        ShowMessage(_("Errors stop the second pass: no microinstruction is made until they are "
                      "mended."));
        break;
    case State::Ready: break;
    }
}

namespace {

// Compares line numbers as well as machine values, so a statement that moved to another line
// counts as changed.
bool SameEntry(const ListingEntry& a, const ListingEntry& b)
{
    return a.firstLine == b.firstLine && a.lastLine == b.lastLine && a.address == b.address
        && a.word == b.word && a.constant == b.constant;
}

// Whether a statement's text starts with a directive, which makes no
// microinstruction.
bool IsDirective(const std::string& statement)
{
    // Takes the whole first name, in any case: "ORG 5" is a directive, "organ" is not. Text
    // without a leading name gives an empty word and is no directive.
    std::size_t start = 0;
    while (start < statement.size() && (statement[start] == ' ' || statement[start] == '\t'))
        ++start;
    std::size_t end = start;
    while (end < statement.size() && SourceLanguage::IsNameChar(statement[end]))
        ++end;
    std::string word = statement.substr(start, end - start);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "equ" || word == "org";
}

} // namespace

// For "org 5; a; b" with the caret at column 10, on the "b", two semicolons are passed but the
// first ends a directive, so the result is 1: the second microinstruction of the line.
std::size_t MicroinstructionPanel::StatementIndex(const std::string& lineText, int column)
{
    std::size_t instructions = 0;
    bool inComment = false;
    std::string statement;
    // A negative column counts as 0, and one past the text as its end.
    const std::size_t end = std::min(lineText.size(), static_cast<std::size_t>(std::max(column, 0)));
    for (std::size_t i = 0; i < end; ++i) {
        const char c = lineText[i];
        if (inComment) {
            inComment = c != '}';
        } else if (c == '{') {
            inComment = true;
        } else if (c == ';') {
            if (!IsDirective(statement))
                ++instructions;
            statement.clear();
        } else {
            statement += c;
        }
    }
    return instructions;
}

void MicroinstructionPanel::ShowCaret(int line, const std::string& lineText, int column)
{
    // Stored even when there is no listing, so that SetListing can show the right statement as
    // soon as one arrives.
    caretLine = line;
    caretText = lineText;
    caretColumn = column;
    if (state != State::Ready)
        return;
    const std::vector<std::size_t> onLine = ListingReader::EntriesOnLine(entries, line);
    long index = -1;
    if (!onLine.empty()) {
        // The count can equal the number of entries, as with the caret behind the last ";" of "a;
        // b;"; the limit then keeps the last statement shown.
        std::size_t which = StatementIndex(lineText, column);
        // A statement that began on an earlier line is ended by the line's
        // first ";", just like one that begins on it.
        index = static_cast<long>(onLine[std::min(which, onLine.size() - 1)]);
    }
    if (index == shown)
        return;
    // A new check usually leaves the statement at the caret as it was; the
    // fields on the screen then stay as they are.
    const bool same = index >= 0 && shownValid && SameEntry(entries[index], shownEntry);
    // Updated even if the fields stay, because the same statement may have a new index and
    // GetShownEntry goes by it.
    shown = index;
    if (same)
        return;
    if (index < 0)
        ShowMessage(_("No microinstruction at the caret."));
    else
        ShowEntry(index);
}

void MicroinstructionPanel::ShowMessage(const wxString& message)
{
    // The rows are about to go, so the next ShowEntry must not be skipped, even for the same
    // statement.
    shownValid = false;
    heading->SetLabel(message);
    fields->DeleteAllItems();
    Layout();
}

void MicroinstructionPanel::ShowEntry(long index)
{
    const ListingEntry& entry = entries[static_cast<std::size_t>(index)];
    // A copy, since SetListing replaces entries before ShowCaret makes its comparison.
    shownEntry = entry;
    shownValid = true;
    heading->SetLabel(wxString::Format(_("Address %04X   Word %012llX   Constant %04X"),
                                       entry.address,
                                       static_cast<unsigned long long>(entry.word),
                                       entry.constant));
    const std::vector<MicroWordDecoder::DecodedField> decoded =
        MicroWordDecoder::Decode(entry.word, entry.constant);
    fields->Freeze();
    // Rows are rebuilt only when their number changes; otherwise the cells are overwritten in
    // place, so the list keeps its rows as the caret moves.
    if (fields->GetItemCount() != static_cast<int>(decoded.size())) {
        fields->DeleteAllItems();
        for (std::size_t i = 0; i < decoded.size(); ++i)
            fields->InsertItem(static_cast<long>(i), decoded[i].name);
    }
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const long item = static_cast<long>(i);
        fields->SetItem(item, 0, decoded[i].name);
        fields->SetItem(item, 1, decoded[i].bits);
        fields->SetItem(item, 2, wxString::Format("%u", decoded[i].value));
        fields->SetItem(item, 3, decoded[i].meaning);
    }
    fields->Thaw();
    Layout();
}

wxString MicroinstructionPanel::GetHeading() const
{
    return heading->GetLabel();
}

// The pointer leads into entries, so it holds only until the next SetListing or SetState.
const ListingEntry* MicroinstructionPanel::GetShownEntry() const
{
    if (state != State::Ready || shown < 0)
        return nullptr;
    return &entries[static_cast<std::size_t>(shown)];
}
