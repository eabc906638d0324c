#include "assist/completion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

#include "assist/documentsymbols.h"
#include "assist/parameterhints.h"
#include "editing/popupplacement.h"
#include "language/sourcelanguage.h"
#include "editing/sourcelexer.h"
#include "editing/tiplook.h"
#include "assist/sourcesymbols.h"

namespace {

// No name is longer than this: the assembler cuts names at 15 characters.
const int kLongestName = 64;
// The list holds at most this many words, the first in its order: a
// longer one is no help to read; typing more of the name narrows it.
const std::size_t kMostOffered = 500;
// Width of the description beside the list, in pixels.
const int kDescriptionWidth = 380;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Below 0 when word sorts before the words that begin with typed (in
// lower case), 0 when it is one of them, above 0 after them.
int ComparePrefix(const char* word, const std::string& typed)
{
    for (const char c : typed) {
        const char w = Lower(*word++);
        if (w != c)
            return static_cast<unsigned char>(w) < static_cast<unsigned char>(c) ? -1 : 1;
    }
    return 0;
}

// The language's words in the list's order; they are all in lower case.
const std::vector<const LanguageTable::Entry*>& SortedKeywords()
{
    static const std::vector<const LanguageTable::Entry*> sorted = [] {
        std::vector<const LanguageTable::Entry*> entries;
        for (const LanguageTable::Entry& entry : LanguageTable::Entries())
            entries.push_back(&entry);
        std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
            return std::strcmp(a->word, b->word) < 0;
        });
        return entries;
    }();
    return sorted;
}

// The part of a sorted range whose words begin with typed.
template <typename Iterator, typename WordOf>
std::pair<Iterator, Iterator> PrefixRange(Iterator first, Iterator last, const std::string& typed,
                                          WordOf wordOf)
{
    const Iterator begin = std::partition_point(
        first, last, [&](const auto& item) { return ComparePrefix(wordOf(item), typed) < 0; });
    const Iterator end = std::partition_point(
        begin, last, [&](const auto& item) { return ComparePrefix(wordOf(item), typed) == 0; });
    return {begin, end};
}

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

Completion::Completion(wxStyledTextCtrl& stc, DocumentSymbols& symbols)
    : stc(stc), documentSymbols(symbols), list(stc)
{
    RegisterImages();
    list.SetOnSelect([this] { ShowDescription(); });
    list.SetOnChoose([this] { Insert(); });
    list.SetOnDrawn([this] { ShowDescription(); });

    stc.Bind(wxEVT_KEY_DOWN, &Completion::OnKeyDown, this);
    stc.Bind(wxEVT_STC_CHARADDED, &Completion::OnCharAdded, this);
    stc.Bind(wxEVT_STC_UPDATEUI, &Completion::OnUpdateUI, this);
    stc.Bind(wxEVT_KILL_FOCUS, &Completion::OnKillFocus, this);
    stc.Bind(wxEVT_LEFT_DOWN, &Completion::OnClick, this);
    stc.Bind(wxEVT_RIGHT_DOWN, &Completion::OnClick, this);
    stc.Bind(wxEVT_MIDDLE_DOWN, &Completion::OnClick, this);
    documentSymbols.SetOnRead([this] { OnNamesRead(); });
}

Completion::~Completion()
{
    documentSymbols.SetOnRead(nullptr);
    stc.Unbind(wxEVT_KEY_DOWN, &Completion::OnKeyDown, this);
    stc.Unbind(wxEVT_STC_CHARADDED, &Completion::OnCharAdded, this);
    stc.Unbind(wxEVT_STC_UPDATEUI, &Completion::OnUpdateUI, this);
    stc.Unbind(wxEVT_KILL_FOCUS, &Completion::OnKillFocus, this);
    stc.Unbind(wxEVT_LEFT_DOWN, &Completion::OnClick, this);
    stc.Unbind(wxEVT_RIGHT_DOWN, &Completion::OnClick, this);
    stc.Unbind(wxEVT_MIDDLE_DOWN, &Completion::OnClick, this);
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
        list.RegisterImage(image.image, KindImage(image.colour, image.square));
}

void Completion::Enable(bool on)
{
    enabled = on;
    if (!on)
        Close();
}

void Completion::Show()
{
    if (!enabled || NameStart() < 0)
        return;
    documentSymbols.Refresh();
    Filter(true);
}

wxArrayString Completion::Offered() const
{
    wxArrayString words;
    if (list.IsShown())
        for (const Candidate& candidate : shown)
            words.push_back(candidate.word);
    return words;
}

wxString Completion::SelectedWord() const
{
    const int current = list.GetSelection();
    return current >= 0 && current < static_cast<int>(shown.size()) ? wxString(shown[current].word) : wxString();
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

Completion::Place Completion::PlaceAt(int pos) const
{
    ParameterHints::Call call;
    if (!ParameterHints::FindCall(stc, pos, call)) {
        // Right of "=" and between the operands of a sum goes a source.
        int before = pos - 1;
        while (before >= 0 && (stc.GetCharAt(before) == ' ' || stc.GetCharAt(before) == '\t'))
            --before;
        const int c = before >= 0 ? stc.GetCharAt(before) : 0;
        return c == '=' || c == '+' || c == '-' ? Place::Source : Place::Anywhere;
    }
    for (const char* form : call.entry->forms) {
        for (const LanguageTable::FormPart& part : LanguageTable::FormParts(form)) {
            if (part.operand != call.operand)
                continue;
            if (part.name == "target")
                return Place::Target;
            if (part.name == "condition")
                return Place::Condition;
        }
    }
    return Place::Anywhere;
}

void Completion::Match(const std::string& typed, Place place)
{
    shown.clear();
    const auto& keywords = SortedKeywords();
    const auto keywordRange = PrefixRange(keywords.begin(), keywords.end(), typed,
                                          [](const LanguageTable::Entry* entry) { return entry->word; });
    if (place == Place::Condition) {
        for (auto at = keywordRange.first; at != keywordRange.second; ++at)
            if ((*at)->kind == LanguageTable::Kind::Condition)
                shown.push_back({(*at)->word, static_cast<int>((*at)->kind), *at, nullptr});
        return;
    }
    const auto fits = [place](const LanguageTable::Entry* entry) {
        using Kind = LanguageTable::Kind;
        if (entry->kind == Kind::Condition)
            return false;
        return place != Place::Source || entry->kind == Kind::Register || entry->kind == Kind::Operand
            || entry->kind == Kind::Function;
    };
    const std::vector<SourceSymbol>& symbols = names->All();
    const std::vector<std::size_t>& byName = names->FirstsByName();
    const auto nameRange = PrefixRange(byName.begin(), byName.end(), typed,
                                       [&](std::size_t i) { return symbols[i].name.c_str(); });
    const auto isLabel = [&](std::size_t i) { return symbols[i].kind == SourceSymbol::Kind::Label; };
    const auto nameCandidate = [&](std::size_t i) {
        const SourceSymbol& symbol = symbols[i];
        return Candidate{symbol.name.c_str(), isLabel(i) ? kImageLabel : kImageConstant, nullptr, &symbol};
    };
    if (place == Place::Target) {
        for (auto at = nameRange.first; at != nameRange.second; ++at)
            if (isLabel(*at))
                shown.push_back(nameCandidate(*at));
    }
    // Keywords and names merged in the list's order; a label already
    // offered first is not offered again.
    auto keyword = keywordRange.first;
    auto name = nameRange.first;
    while (keyword != keywordRange.second || name != nameRange.second) {
        if (name != nameRange.second && place == Place::Target && isLabel(*name)) {
            ++name;
            continue;
        }
        if (keyword != keywordRange.second && !fits(*keyword)) {
            ++keyword;
            continue;
        }
        const bool takeName = name != nameRange.second
            && (keyword == keywordRange.second
                || SourceSymbols::CompareNames(symbols[*name].name, (*keyword)->word) < 0);
        if (takeName) {
            shown.push_back(nameCandidate(*name++));
        } else {
            shown.push_back({(*keyword)->word, static_cast<int>((*keyword)->kind), *keyword, nullptr});
            ++keyword;
        }
    }
}

void Completion::Filter(bool asked, bool namesOnly)
{
    lastAsked = asked;
    const int start = NameStart();
    const wxString typedText = start < 0 ? wxString() : stc.GetTextRange(start, stc.GetCurrentPos()).Lower();
    const std::string typed(typedText.utf8_str());
    // The names as last read; those of the text as it is follow when its
    // reading ends.
    names = documentSymbols.Latest();
    namesAwaited = !documentSymbols.IsCurrent();
    const Place place = start < 0 ? Place::Anywhere : PlaceAt(start);
    std::vector<std::string> before;
    if (namesOnly)
        for (const Candidate& candidate : shown)
            before.emplace_back(candidate.word);
    shown.clear();
    if (start >= 0 && (asked || !typed.empty()))
        Match(typed, place);
    if (shown.size() > kMostOffered)
        shown.resize(kMostOffered);
    // A word typed out in full needs no list: Enter then ends the line.
    const bool complete = !asked && shown.size() == 1 && ComparePrefix(shown.front().word, typed) == 0
        && std::strlen(shown.front().word) == typed.size();
    if (shown.empty() || complete) {
        Close();
        return;
    }
    caretAtList = stc.GetCurrentPos();
    // The newer names changed nothing in the list: it stays as it is, its
    // selection too.
    if (namesOnly && list.IsShown() && before.size() == shown.size()
        && std::equal(before.begin(), before.end(), shown.begin(),
                      [](const std::string& word, const Candidate& candidate) { return word == candidate.word; }))
        return;
    wordStart = start;
    std::vector<CompletionList::Row> rows;
    rows.reserve(shown.size());
    for (const Candidate& candidate : shown)
        rows.push_back({candidate.word, candidate.image});
    // The list takes the place of a tip on show, as it would cover it.
    if (stc.CallTipActive())
        stc.CallTipCancel();
    const bool opening = !list.IsShown();
    list.Show(std::move(rows), start);
    // The list first: on opening, the description follows once the list
    // is drawn.
    if (!opening)
        ShowDescription();
}

void Completion::Close()
{
    shown.clear();
    namesAwaited = false;
    wordStart = caretAtList = -1;
    HideDescription();
    list.Hide();
}

void Completion::Insert()
{
    const int current = list.GetSelection();
    if (current < 0 || current >= static_cast<int>(shown.size()) || wordStart < 0) {
        Close();
        return;
    }
    // In the word's own case, in place of all that was typed of it.
    const wxString word = wxString::FromUTF8(shown[current].word);
    const int start = wordStart;
    Close();
    stc.BeginUndoAction();
    stc.SetTargetRange(start, stc.GetCurrentPos());
    stc.ReplaceTarget(word);
    stc.GotoPos(stc.GetTargetEnd());
    stc.EndUndoAction();
}

bool Completion::SelectedIsTyped() const
{
    const int current = list.GetSelection();
    const int start = NameStart();
    if (start < 0 || current < 0 || current >= static_cast<int>(shown.size()))
        return false;
    const std::string typed(stc.GetTextRange(start, stc.GetCurrentPos()).Lower().utf8_str());
    const char* word = shown[current].word;
    return std::strlen(word) == typed.size() && ComparePrefix(word, typed) == 0;
}

void Completion::OnNamesRead()
{
    // Only a list opened on names of an older text changes.
    if (namesAwaited && enabled && list.IsShown())
        Filter(lastAsked, true);
}

wxString Completion::DescriptionOf(const Candidate& candidate) const
{
    if (candidate.entry)
        return LanguageTable::KindName(candidate.entry->kind) + "\n"
            + LanguageTable::HoverText(*candidate.entry);
    const SourceSymbol& symbol = *candidate.symbol;
    if (symbol.kind == SourceSymbol::Kind::Label)
        return wxString::Format(_("label, line %d"), symbol.line + 1);
    return wxString::Format(_("name of the register %s"), symbol.value);
}
void Completion::ShowDescription()
{
    const int current = list.GetSelection();
    if (current < 0 || current >= static_cast<int>(shown.size())) {
        HideDescription();
        return;
    }
    if (!popup) {
        popup = new wxPopupWindow(&stc, wxBORDER_SIMPLE);
        popupText = new wxStaticText(popup, wxID_ANY, wxString());
        TipLook::Apply(*popup);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(popupText, 1, wxALL, 4);
        popup->SetSizer(sizer);
    }
    popupText->SetLabel(DescriptionOf(shown[current]));
    popupText->Wrap(kDescriptionWidth);
    popup->Fit();

    PopupPlacement::ShowBesideList(stc, *popup);
}

void Completion::HideDescription()
{
    if (popup && popup->IsShown())
        popup->Hide();
}

bool Completion::ListKey(const wxKeyEvent& event)
{
    if (event.GetModifiers() != wxMOD_NONE)
        return false;
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP: list.MoveSelection(-1); break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: list.MoveSelection(1); break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: list.MoveSelection(-list.VisibleRows()); break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: list.MoveSelection(list.VisibleRows()); break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: list.MoveSelection(-static_cast<int>(shown.size())); break;
    case WXK_END:
    case WXK_NUMPAD_END: list.MoveSelection(static_cast<int>(shown.size())); break;
    case WXK_ESCAPE: Close(); return true;
    case WXK_TAB: Insert(); return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Enter after a word typed out in full ends the line, as it would
        // without the list, even while longer words are offered.
        if (SelectedIsTyped()) {
            Close();
            return false;
        }
        Insert();
        return true;
    case WXK_BACK: {
        // Backspace within the word widens the list again; past its start
        // the list closes.
        stc.DeleteBack();
        if (stc.GetCurrentPos() < wordStart || NameStart() != wordStart)
            Close();
        else
            Filter(false);
        return true;
    }
    default: return false;
    }
    ShowDescription();
    return true;
}

void Completion::OnKeyDown(wxKeyEvent& event)
{
    if (enabled && event.GetKeyCode() == WXK_SPACE && event.GetModifiers() == wxMOD_CONTROL) {
        Show();
        return;
    }
    if (list.IsShown() && ListKey(event))
        return;
    event.Skip();
}

void Completion::OnCharAdded(wxStyledTextEvent& event)
{
    event.Skip();
    if (!enabled)
        return;
    // Made at the first letter typed, ready for the second.
    list.Create();
    if (list.IsShown()) {
        // A character that is no part of a name ends the word.
        if (NameStart() != wordStart)
            Close();
        else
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
    documentSymbols.Refresh();
    Filter(false);
}

void Completion::OnUpdateUI(wxStyledTextEvent& event)
{
    event.Skip();
    if (!list.IsShown())
        return;
    // The caret moved by other means than typing the name: the list is done.
    if (stc.GetCurrentPos() != caretAtList || stc.GetSelectionStart() != stc.GetSelectionEnd()) {
        Close();
        return;
    }
    // The view scrolled under the list: it follows its line while the
    // line is in sight, and closes when it is not.
    if (!(event.GetUpdated() & (wxSTC_UPDATE_V_SCROLL | wxSTC_UPDATE_H_SCROLL)))
        return;
    if (!wxRect(stc.GetClientSize()).Contains(stc.PointFromPosition(wordStart)))
        Close();
    else if (list.Follow(wordStart))
        ShowDescription();
}

void Completion::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    Close();
}

void Completion::OnClick(wxMouseEvent& event)
{
    event.Skip();
    Close();
}
