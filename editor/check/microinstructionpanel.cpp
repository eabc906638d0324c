/*
 * Follows the caret through the latest listing and fills a heading and a four-column table from
 * the entry found there. ShowCaret turns line and column into an index and hands over to ShowEntry
 * or ShowMessage; SetListing ends in it too, while SetState drops the listing and can put a
 * message in its place. The caret is remembered in every state, so a listing that arrives later is
 * shown for the right statement. The shown index and a copy of the shown entry decide together
 * whether anything is redrawn.
 */
#include "check/microinstructionpanel.h"

#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cctype>

#include "check/microworddecoder.h"
#include "editing/cachedlook.h"
#include "editing/listcelltips.h"
#include "language/sourcelanguage.h"

namespace {
// The sizer puts it on each side of the heading, so WrapHeading takes it twice from the width and
// FullHeight adds it twice to the height: a client width of 300 leaves 294 for the text.
const int kHeadingBorder = 3;
}

MicroinstructionPanel::MicroinstructionPanel(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "microinstruction")
{
    // Wrapped and measured in every layout: its font is read once.
    heading = new CachedLook<wxStaticText>(this, wxID_ANY, wxEmptyString);
    fields = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "microFields");
    fields->InsertColumn(0, _("Field"), wxLIST_FORMAT_LEFT);
    fields->InsertColumn(1, _("Bits"), wxLIST_FORMAT_LEFT);
    fields->InsertColumn(2, _("Value"), wxLIST_FORMAT_RIGHT);
    fields->InsertColumn(3, _("Meaning"), wxLIST_FORMAT_LEFT);
    // The rows are drawn by the window that the list scrolls. A list squeezed
    // below its scroll bar's height makes the toolkit complain.
    rows = fields->GetTargetWindow();
    fields->SetMinSize(wxSize(-1, 5 * GetCharHeight()));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(heading, 0, wxEXPAND | wxALL, kHeadingBorder);
    sizer->Add(fields, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, &MicroinstructionPanel::OnSize, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        themedHeight = -1;
        event.Skip();
    });
    fields->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitColumns();
    });
    ListCellTips::Attach(*fields);
    // The state is Checking already, but shown is still -2, so the message is drawn all the same.
    // It needs both the heading and the list to exist.
    SetState(State::Checking);
    FitColumns();
}

void MicroinstructionPanel::SetListing(const std::vector<ListingEntry>& listing)
{
    entries = listing;
    state = State::Ready;
    // -2 equals no index that ShowCaret can find, not even -1 for none, so its early return cannot
    // keep an index into the old listing.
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

bool SameEntry(const ListingEntry& a, const ListingEntry& b)
{
    return a.firstLine == b.firstLine && a.lastLine == b.lastLine && a.address == b.address
        && a.word == b.word && a.constant == b.constant;
}

// Whether a statement's text starts with a directive, which makes no
// microinstruction.
bool IsDirective(const std::string& statement)
{
    std::size_t start = 0;
    while (start < statement.size() && (statement[start] == ' ' || statement[start] == '\t'))
        ++start;
    std::size_t end = start;
    while (end < statement.size() && SourceLanguage::IsNameChar(statement[end]))
        ++end;
    // The whole word is compared, in lower case, so ORG is a directive while a longer name that
    // begins with it is not.
    std::string word = statement.substr(start, end - start);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "equ" || word == "org";
}

} // namespace

// Counts over the bytes before the caret. With "org 5; a; b" and column 10 the org is left out and
// a is counted, which gives 1, the second microinstruction; at column 8, just before the second
// ";", it is still 0.
std::size_t MicroinstructionPanel::StatementIndex(const std::string& lineText, int column)
{
    std::size_t instructions = 0;
    bool inComment = false;
    std::string statement;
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
    // Kept before the state is looked at, because SetListing needs the caret as it moved while
    // there was no listing.
    caretLine = line;
    caretText = lineText;
    caretColumn = column;
    if (state != State::Ready)
        return;
    const std::vector<std::size_t> onLine = ListingReader::EntriesOnLine(entries, line);
    long index = -1;
    if (!onLine.empty()) {
        // Behind the line's last ";" this is one too many: with two entries and a count of 2, the
        // last one, at 1, is taken.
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
    // Set even when nothing is redrawn: after SetListing it is -2, and GetShownEntry would go on
    // returning null.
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
    // The rows are deleted below, so the same statement must be filled in again when the caret
    // returns to it.
    shownValid = false;
    SetHeading(message);
    fields->DeleteAllItems();
    Layout();
}

void MicroinstructionPanel::SetHeading(const wxString& text)
{
    headingText = text;
    // Otherwise WrapHeading would take the new text for wrapped already when the panel's width has
    // not changed.
    wrappedWidth = -1;
    WrapHeading();
}

void MicroinstructionPanel::WrapHeading()
{
    // Until then its width is the toolkit's placeholder: wrapping to it
    // would measure the text word by word, to be done again at once.
    if (!sized) {
        heading->SetLabel(headingText);
        return;
    }
    const int width = GetClientSize().x - 2 * kHeadingBorder;
    if (width <= 0 || width == wrappedWidth)
        return;
    wrappedWidth = width;
    // Wrapping breaks the label into lines; it starts from the whole text.
    heading->SetLabel(headingText);
    heading->Wrap(width);
}

void MicroinstructionPanel::OnSize(wxSizeEvent& event)
{
    // Before the sizer lays out, so that it sees the wrapped height.
    sized = true;
    WrapHeading();
    event.Skip();
}

int MicroinstructionPanel::CellWidth(const wxString& text) const
{
    return ListCellTips::TextWidth(*fields, text);
}

void MicroinstructionPanel::FitColumns()
{
    const int last = fields->GetColumnCount() - 1;
    int used = 0;
    for (int column = 0; column <= last; ++column) {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        fields->GetColumn(column, header);
        int width = CellWidth(header.GetText());
        if (column == last) {
            // Only the column's title is sure to fit; a long meaning may be cut. With a client
            // width of 400 and 250 used, it gets 150.
            width = std::max(width, fields->GetClientSize().x - used);
        } else {
            for (long item = 0; item < fields->GetItemCount(); ++item)
                width = std::max(width, CellWidth(fields->GetItemText(item, column)));
        }
        if (fields->GetColumnWidth(column) != width)
            fields->SetColumnWidth(column, width);
        used += width;
    }
}

int MicroinstructionPanel::FullHeight()
{
    // Asked in every layout of the window; what the theme decides of it is
    // measured once.
    if (themedHeight < 0) {
        // A row's height is the list's own; it tells it only for a row it has.
        const bool empty = fields->GetItemCount() == 0;
        if (empty)
            fields->InsertItem(0, _("Field"));
        wxRect row;
        fields->GetItemRect(0, row);
        if (empty)
            fields->DeleteAllItems();
        // Every word decodes to the same number of rows, so zeros do for counting. This local
        // count hides the member rows, which is a window.
        const int rows = static_cast<int>(MicroWordDecoder::Decode(0, 0).size());
        themedHeight = heading->GetCharHeight() + 2 * kHeadingBorder
                       + wxRendererNative::Get().GetHeaderButtonHeight(fields) + rows * row.height;
    }
    const int border = fields->GetSize().y - fields->GetClientSize().y;
    return themedHeight + border + (GetSize().y - GetClientSize().y);
}

wxString MicroinstructionPanel::CutTextAt(const wxPoint& point) const
{
    return ListCellTips::CutTextAt(*fields, point);
}

void MicroinstructionPanel::ShowEntry(long index)
{
    const ListingEntry& entry = entries[static_cast<std::size_t>(index)];
    // A copy, since SetListing replaces the entries and ShowCaret then compares the new one with
    // what is on the screen.
    shownEntry = entry;
    shownValid = true;
    SetHeading(wxString::Format(_("Address %04X   Word %012llX   Constant %04X"), entry.address,
                                static_cast<unsigned long long>(entry.word), entry.constant));
    const std::vector<MicroWordDecoder::DecodedField> decoded =
        MicroWordDecoder::Decode(entry.word, entry.constant);
    fields->Freeze();
    // Rows are made anew after a message has emptied the list; between statements only their texts
    // change. SetItem needs an existing row, so the inserts come first.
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
    FitColumns();
    fields->Thaw();
    Layout();
}

wxString MicroinstructionPanel::GetHeading() const
{
    return headingText;
}

// The pointer leads into entries and holds only until SetListing or SetState replaces or clears
// them.
const ListingEntry* MicroinstructionPanel::GetShownEntry() const
{
    if (state != State::Ready || shown < 0)
        return nullptr;
    return &entries[static_cast<std::size_t>(shown)];
}
