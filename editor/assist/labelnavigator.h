// Moves from a label's or named constant's use to its definition: F12 at
// the caret, or Ctrl+click on the name, and the Go to Label dialog. The
// definition is the first of that name, the one the assembler uses.
#ifndef KESTREL_LABELNAVIGATOR_H
#define KESTREL_LABELNAVIGATOR_H

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assist/sourcesymbols.h"

class DocumentSymbols;
class StatusNote;
class wxCommandEvent;
class wxFrame;
class wxMouseEvent;
class wxStyledTextCtrl;

class LabelNavigator {
public:
    // The address of the statement that spans an editor line (from 0) in
    // the latest check, -1 when there is none.
    using AddressAt = std::function<int(int line)>;

    // Handles the commands definitionId and labelId of frame's menus.
    LabelNavigator(wxFrame& frame, wxStyledTextCtrl& stc, DocumentSymbols& symbols,
                   AddressAt addressAt, int definitionId, int labelId);
    ~LabelNavigator();
    LabelNavigator(const LabelNavigator&) = delete;
    LabelNavigator& operator=(const LabelNavigator&) = delete;

    // Goes to the definition of the name at pos, or just before it, once
    // the names of the text as it is are read; says in the status bar
    // when there is none.
    void GoToDefinitionAt(int pos);
    void GoTo(const SourceSymbol& symbol);

    // A label's address in the latest check, -1 when it has none.
    static int AddressOf(wxStyledTextCtrl& stc, const SourceSymbol& label, const AddressAt& addressAt);

private:
    // The name at a position, or just before it, and its definition.
    struct Target {
        std::string name; // empty when there is no name there
        std::optional<SourceSymbol> definition;
    };
    Target TargetAt(const SourceSymbols& symbols, int pos) const;
    void GoToTarget(const Target& target);
    void OpenDialog(const SourceSymbols& symbols);
    void OnGoToDefinition(wxCommandEvent& event);
    void OnGoToLabel(wxCommandEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void ClearHighlight();

    wxFrame& frame;
    wxStyledTextCtrl& stc;
    DocumentSymbols& documentSymbols;
    AddressAt addressAt;
    int definitionId;
    int labelId;
    bool dialogAsked = false;
    std::unique_ptr<StatusNote> note;
};

#endif
