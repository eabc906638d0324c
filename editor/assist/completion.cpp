#include "assist/completion.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

#include "language/sourcelanguage.h"
#include "editing/sourcelexer.h"
#include "assist/sourcesymbols.h"

namespace {

// No name is longer than this: the assembler cuts names at 15 characters.
const int kLongestName = 64;
// Width of the description beside the list, in pixels.
const int kDescriptionWidth = 380;
// The pause in typing after which the document's names are read again.
const int kNamesPauseMs = 400;

// A small mark in a colour per kind: round for words of the language,
// square for the document's own names.
wxBitmap KindImage(const wxColour& colour, bool square)
{
    const int size = 12;
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - 5.5, dy = y - 5.5;
            const bool inside = square ? (x >= 2 && x < 10 && y >= 2 && y < 10)
                                       : dx * dx + dy * dy <= 20;
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, inside ? 255 : 0);
        }
    }
    return wxBitmap(image);
}

} // namespace

Completion::Completion(wxStyledTextCtrl& stc) : stc(stc)
{
    stc.AutoCompSetIgnoreCase(true);
    stc.AutoCompSetCaseInsensitiveBehaviour(wxSTC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    stc.AutoCompSetAutoHide(true);
    // Backspace within the word widens the list again instead of closing it.
    stc.AutoCompSetCancelAtStart(false);
    stc.AutoCompSetMaxHeight(10);
    RegisterImages();

    stc.Bind(wxEVT_KEY_DOWN, &Completion::OnKeyDown, this);
    stc.Bind(wxEVT_STC_CHARADDED, &Completion::OnCharAdded, this);
    stc.Bind(wxEVT_STC_AUTOCOMP_CHAR_DELETED, &Completion::OnCharDeleted, this);
    stc.Bind(wxEVT_STC_AUTOCOMP_SELECTION_CHANGE, &Completion::OnSelectionChange, this);
    stc.Bind(wxEVT_STC_AUTOCOMP_CANCELLED, &Completion::OnListClosed, this);
    stc.Bind(wxEVT_STC_AUTOCOMP_COMPLETED, &Completion::OnListClosed, this);
    stc.Bind(wxEVT_STC_UPDATEUI, &Completion::OnUpdateUI, this);
    stc.Bind(wxEVT_KILL_FOCUS, &Completion::OnKillFocus, this);
    stc.Bind(wxEVT_STC_MODIFIED, &Completion::OnModified, this);
    // A file is loaded without change notices, and ends at a save point.
    stc.Bind(wxEVT_STC_SAVEPOINTREACHED, &Completion::OnSavePoint, this);
    namesTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (namesStale)
            ReadNames();
    });
}

Completion::~Completion()
{
    stc.Unbind(wxEVT_KEY_DOWN, &Completion::OnKeyDown, this);
    stc.Unbind(wxEVT_STC_CHARADDED, &Completion::OnCharAdded, this);
    stc.Unbind(wxEVT_STC_AUTOCOMP_CHAR_DELETED, &Completion::OnCharDeleted, this);
    stc.Unbind(wxEVT_STC_AUTOCOMP_SELECTION_CHANGE, &Completion::OnSelectionChange, this);
    stc.Unbind(wxEVT_STC_AUTOCOMP_CANCELLED, &Completion::OnListClosed, this);
    stc.Unbind(wxEVT_STC_AUTOCOMP_COMPLETED, &Completion::OnListClosed, this);
    stc.Unbind(wxEVT_STC_UPDATEUI, &Completion::OnUpdateUI, this);
    stc.Unbind(wxEVT_KILL_FOCUS, &Completion::OnKillFocus, this);
    stc.Unbind(wxEVT_STC_MODIFIED, &Completion::OnModified, this);
    stc.Unbind(wxEVT_STC_SAVEPOINTREACHED, &Completion::OnSavePoint, this);
    namesTimer.Stop();
    if (popup)
        popup->Destroy();
}

void Completion::RegisterImages()
{
    using Kind = LanguageTable::Kind;
    const struct {
        int image;
        wxColour colour;
        bool square;
    } images[] = {
        {static_cast<int>(Kind::Directive), wxColour(96, 96, 96), false},
        {static_cast<int>(Kind::MicroOperation), wxColour(0, 0, 255), false},
        {static_cast<int>(Kind::Function), wxColour(0, 128, 160), false},
        {static_cast<int>(Kind::Register), wxColour(176, 96, 0), false},
        {static_cast<int>(Kind::Condition), wxColour(0, 150, 0), false},
        {static_cast<int>(Kind::Operator), wxColour(128, 0, 128), false},
        {static_cast<int>(Kind::Operand), wxColour(140, 70, 20), false},
        {kImageLabel, wxColour(0, 0, 0), true},
        {kImageConstant, wxColour(176, 96, 0), true},
    };
    for (const auto& image : images)
        stc.RegisterImage(image.image, KindImage(image.colour, image.square));
}

void Completion::Enable(bool on)
{
    enabled = on;
    if (!on && stc.AutoCompActive())
        stc.AutoCompCancel();
    if (!on)
        HideDescription();
}

void Completion::Show()
{
    if (!enabled || NameStart() < 0)
        return;
    Collect(true);
    Filter(true);
}

wxArrayString Completion::Offered() const
{
    wxArrayString words;
    if (stc.AutoCompActive())
        for (const Candidate* candidate : shown)
            words.push_back(candidate->word);
    return words;
}

wxString Completion::DescriptionShown() const
{
    return popup && popup->IsShown() ? popupText->GetLabel() : wxString();
}

int Completion::NameStart() const
{
    const int caret = stc.GetCurrentPos();
    int start = caret;
    while (start > 0 && caret - start < kLongestName && SourceLanguage::IsNameChar(stc.GetCharAt(start - 1)))
        --start;
    // A name begins with a letter; a word that begins with a digit, or
    // follows "$", is a number.
    if (start < caret && !SourceLanguage::IsLetter(stc.GetCharAt(start)))
        return -1;
    if (start > 0 && stc.GetCharAt(start - 1) == '$')
        return -1;
    if (SourceLexer::IsInComment(stc, start))
        return -1;
    return start;
}

void Completion::Collect(bool asked)
{
    if (!namesRead || (asked && namesStale))
        ReadNames();
    candidates.clear();
    for (const LanguageTable::Entry& entry : LanguageTable::Entries())
        candidates.push_back({entry.word, static_cast<int>(entry.kind), &entry, wxString()});
    candidates.insert(candidates.end(), names.begin(), names.end());
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        const int order = a.word.CmpNoCase(b.word);
        return order != 0 ? order < 0 : a.word < b.word;
    });
}

void Completion::ReadNames()
{
    names.clear();
    namesRead = true;
    namesStale = false;
    // The names as the text defines them now, errors or not; a name defined
    // twice is offered once. A text too long to read has none: only the
    // keywords are offered.
    const SourceSymbols symbols(stc.GetCharacterPointer(), static_cast<std::size_t>(stc.GetLength()));
    for (const SourceSymbol& symbol : symbols.All()) {
        if (symbols.Find(symbol.name) != &symbol)
            continue;
        const wxString name = wxString::FromUTF8(symbol.name.c_str());
        if (symbol.kind == SourceSymbol::Kind::Label)
            names.push_back({name, kImageLabel, nullptr,
                             wxString::Format(_("label, line %d"), symbol.line + 1)});
        else
            names.push_back({name, kImageConstant, nullptr,
                             wxString::Format(_("name of the register %s"), symbol.value)});
    }
}

void Completion::Filter(bool asked)
{
    const int start = NameStart();
    const wxString typed = start < 0 ? wxString() : stc.GetTextRange(start, stc.GetCurrentPos()).Lower();
    shown.clear();
    if (start >= 0 && (asked || !typed.empty())) {
        for (const Candidate& candidate : candidates)
            if (candidate.word.Lower().StartsWith(typed))
                shown.push_back(&candidate);
    }
    // A word typed out in full needs no list: Enter then ends the line.
    const bool complete = !asked && shown.size() == 1 && shown.front()->word.Lower() == typed;
    if (shown.empty() || complete) {
        shown.clear();
        if (stc.AutoCompActive())
            stc.AutoCompCancel();
        HideDescription();
        return;
    }
    wxString list;
    for (const Candidate* candidate : shown)
        list << candidate->word << '?' << candidate->image << ' ';
    list.RemoveLast();
    // Showing the list selects its first row; the description of that row
    // is shown once, beside the list, after it.
    showingList = true;
    stc.AutoCompShow(static_cast<int>(typed.length()), list);
    showingList = false;
    ShowDescription();
}

wxString Completion::DescriptionOf(const Candidate& candidate) const
{
    if (!candidate.entry)
        return candidate.detail;
    return LanguageTable::KindName(candidate.entry->kind) + "\n"
        + LanguageTable::HoverText(*candidate.entry);
}

void Completion::ShowDescription()
{
    const int current = stc.AutoCompGetCurrent();
    if (!stc.AutoCompActive() || current < 0 || current >= static_cast<int>(shown.size())) {
        HideDescription();
        return;
    }
    if (!popup) {
        popup = new wxPopupWindow(&stc, wxBORDER_SIMPLE);
        popup->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
        popupText = new wxStaticText(popup, wxID_ANY, wxString());
        popupText->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(popupText, 1, wxALL, 4);
        popup->SetSizer(sizer);
    }
    popupText->SetLabel(DescriptionOf(*shown[current]));
    popupText->Wrap(kDescriptionWidth);
    popup->Fit();

    // Beside the list when the toolkit lets us find it, else above the line.
    wxWindow* list = nullptr;
    for (wxWindow* child : stc.GetChildren())
        if (child != popup && child->IsShown() && wxDynamicCast(child, wxPopupWindow))
            list = child;
    if (list) {
        const wxRect rect = list->GetScreenRect();
        popup->Position(wxPoint(rect.GetRight() + 2, rect.GetTop()), wxSize(0, 0));
    } else {
        const wxPoint at = stc.ClientToScreen(stc.PointFromPosition(stc.GetCurrentPos()));
        popup->Position(at, wxSize(0, -popup->GetSize().y));
    }
    popup->Show();
}

void Completion::HideDescription()
{
    if (popup && popup->IsShown())
        popup->Hide();
}

void Completion::OnKeyDown(wxKeyEvent& event)
{
    if (enabled && event.GetKeyCode() == WXK_SPACE && event.GetModifiers() == wxMOD_CONTROL) {
        Show();
        return;
    }
    event.Skip();
}

void Completion::OnCharAdded(wxStyledTextEvent& event)
{
    event.Skip();
    if (!enabled)
        return;
    if (stc.AutoCompActive()) {
        Filter(false);
        return;
    }
    // Offered once, at the second letter of a name: a list closed with
    // Escape stays closed for the rest of the word.
    const int key = event.GetKey();
    if (key >= 128 || !SourceLanguage::IsNameChar(static_cast<char>(key)))
        return;
    const int start = NameStart();
    if (start < 0 || stc.GetCurrentPos() - start != 2)
        return;
    // "r" and a digit begin a register, which no list completes.
    const wxCharBuffer typed = stc.GetTextRangeRaw(start, start + 2);
    if (SourceLanguage::IsRegister(typed.data(), 2) && SourceLanguage::IsDigit(typed.data()[1]))
        return;
    Collect(false);
    Filter(false);
}

void Completion::OnCharDeleted(wxStyledTextEvent& event)
{
    event.Skip();
    if (enabled && stc.AutoCompActive())
        Filter(false);
}

void Completion::OnSelectionChange(wxStyledTextEvent& event)
{
    event.Skip();
    if (!showingList)
        ShowDescription();
}

void Completion::OnListClosed(wxStyledTextEvent& event)
{
    event.Skip();
    HideDescription();
}

void Completion::OnUpdateUI(wxStyledTextEvent& event)
{
    event.Skip();
    if (!stc.AutoCompActive())
        HideDescription();
}

void Completion::OnModified(wxStyledTextEvent& event)
{
    event.Skip();
    namesStale = true;
    if (enabled)
        namesTimer.StartOnce(kNamesPauseMs);
}

void Completion::OnSavePoint(wxStyledTextEvent& event)
{
    event.Skip();
    // Perhaps another text altogether: read before the next list.
    namesRead = false;
}

void Completion::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    HideDescription();
}
