#include "assist/labelnavigator.h"

#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/stc/stc.h>

#include "assist/documentsymbols.h"
#include "assist/gotolabeldialog.h"
#include "check/microinstructionpanel.h"
#include "assist/sourcesymbols.h"
#include "editing/stc.h"
#include "language/sourcelanguage.h"
#include "editing/statusnote.h"

LabelNavigator::LabelNavigator(wxFrame& owner, wxStyledTextCtrl& control, DocumentSymbols& symbols,
                               AddressAt address, int definition, int label)
    : frame(owner), stc(control), documentSymbols(symbols), addressAt(std::move(address)),
      definitionId(definition),
      labelId(label),
      note(std::make_unique<StatusNote>(owner, 0, [definition](int id) { return id == definition; }))
{
    frame.Bind(wxEVT_MENU, &LabelNavigator::OnGoToDefinition, this, definitionId);
    frame.Bind(wxEVT_MENU, &LabelNavigator::OnGoToLabel, this, labelId);
    stc.Bind(wxEVT_LEFT_DOWN, &LabelNavigator::OnLeftDown, this);
}

LabelNavigator::~LabelNavigator()
{
    frame.Unbind(wxEVT_MENU, &LabelNavigator::OnGoToDefinition, this, definitionId);
    frame.Unbind(wxEVT_MENU, &LabelNavigator::OnGoToLabel, this, labelId);
    stc.Unbind(wxEVT_LEFT_DOWN, &LabelNavigator::OnLeftDown, this);
}

LabelNavigator::Target LabelNavigator::TargetAt(const SourceSymbols& symbols, int pos) const
{
    const char* text = stc.GetCharacterPointer();
    const std::size_t length = static_cast<std::size_t>(stc.GetLength());
    // A caret right after a name, as typing leaves it, is on that name too.
    for (int at : {pos, pos - 1}) {
        const SourceScanner::Token token = symbols.TokenAt(text, length, at);
        if (token.kind != SourceScanner::Kind::Name)
            continue;
        Target target{std::string(text + token.start, token.end - token.start), std::nullopt};
        if (const SourceSymbol* symbol = symbols.Resolve(target.name, static_cast<int>(token.start)))
            target.definition = *symbol;
        return target;
    }
    return Target{};
}

void LabelNavigator::GoToDefinitionAt(int pos)
{
    documentSymbols.WhenCurrent([this, pos](const SourceSymbols& symbols) {
        GoToTarget(TargetAt(symbols, pos));
    });
}

void LabelNavigator::GoToTarget(const Target& target)
{
    if (target.definition) {
        GoTo(*target.definition);
        return;
    }
    note->Show(target.name.empty() ? _("No label or constant at the caret")
                                   : wxString::Format(_("No label or constant named %s"),
                                                      wxString::FromUTF8(target.name)));
}

void LabelNavigator::GoTo(const SourceSymbol& symbol)
{
    // Scrolls only as far as needed, as moving the caret by keys does.
    stc.GotoPos(symbol.position);
    stc.SetFocus();
}

int LabelNavigator::AddressOf(wxStyledTextCtrl& stc, const SourceSymbol& label,
                              const AddressAt& addressAt)
{
    if (label.kind != SourceSymbol::Kind::Label || !addressAt)
        return -1;
    const int address = addressAt(label.line);
    if (address < 0)
        return -1;
    // Addresses count up one per instruction statement along a line.
    const wxCharBuffer line = stc.GetLineRaw(label.line);
    const int column = label.position - stc.PositionFromLine(label.line);
    return address + static_cast<int>(MicroinstructionPanel::StatementIndex(
                         std::string(line.data(), line.length()), column));
}

void LabelNavigator::OnGoToDefinition(wxCommandEvent&)
{
    GoToDefinitionAt(stc.GetCurrentPos());
}

void LabelNavigator::OnGoToLabel(wxCommandEvent&)
{
    // Asked again while the names are being read, it opens once.
    if (dialogAsked)
        return;
    dialogAsked = true;
    documentSymbols.WhenCurrent([this](const SourceSymbols& symbols) {
        dialogAsked = false;
        OpenDialog(symbols);
    });
}

void LabelNavigator::OpenDialog(const SourceSymbols& symbols)
{
    // A list of tens of thousands of names: each row's address is found
    // only when the row is shown.
    GoToLabelDialog dialog(&frame, symbols.All(), [this](const SourceSymbol& symbol) {
        return AddressOf(stc, symbol, addressAt);
    });
    if (dialog.ShowModal() == wxID_OK && dialog.GetChosen())
        GoTo(*dialog.GetChosen());
}

void LabelNavigator::OnLeftDown(wxMouseEvent& event)
{
    // Ctrl+click on a name goes to it; anywhere else the click is the control's.
    const bool onlyCtrl = event.GetModifiers() == wxMOD_CONTROL;
    const int pos = onlyCtrl ? stc.PositionFromPointClose(event.GetX(), event.GetY()) : -1;
    if (pos < 0) {
        event.Skip();
        return;
    }
    if (!documentSymbols.IsCurrent()) {
        documentSymbols.Refresh();
        // A long text is being read: a name goes once it is read; a click
        // on anything else still places the caret there.
        if (!documentSymbols.IsCurrent()) {
            if (!SourceLanguage::IsNameChar(static_cast<char>(stc.GetCharAt(pos)))) {
                event.Skip();
                return;
            }
            ClearHighlight();
            documentSymbols.WhenCurrent([this, pos](const SourceSymbols& symbols) {
                const Target target = TargetAt(symbols, pos);
                if (target.name.empty())
                    stc.GotoPos(pos);
                else
                    GoToTarget(target);
            });
            return;
        }
    }
    const Target target = TargetAt(*documentSymbols.Latest(), pos);
    if (target.name.empty()) {
        event.Skip();
        return;
    }
    ClearHighlight();
    GoToTarget(target);
}

void LabelNavigator::ClearHighlight()
{
    // Still a click in the text: it ends the Assemble command's highlight,
    // as every other click does.
    if (Stc* editor = dynamic_cast<Stc*>(&stc))
        editor->ClearErrorMarker();
}
