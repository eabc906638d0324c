// Every keyword of the microprogram language: what kind of word it is, the
// forms it is written in and what it does to the microinstruction. The one
// list of keywords behind colouring, completion, hints and hover help.
#ifndef KESTREL_LANGUAGETABLE_H
#define KESTREL_LANGUAGETABLE_H

#include <cstddef>
#include <vector>

#include <wx/string.h>

class LanguageTable {
public:
    // Operand: a source or destination that is no register of the register
    // file ("mem", "uflag", "mflag").
    enum class Kind { Directive, MicroOperation, Function, Register, Condition, Operator, Operand };

    // Forms are written with their operands between angle brackets, as in
    // "jump(<target>, <condition>)"; the operand names are translated when
    // a form is shown. Description and operand names are untranslated.
    struct Entry {
        const char* word;      // lower case
        Kind kind;
        std::vector<const char*> forms;
        const char* description;
    };

    // A piece of a form as shown: the form's own text (operand -1) or the
    // translated name of its operand number operand, counted from 0, which
    // the form calls name.
    struct FormPart {
        wxString text;
        int operand;
        wxString name;
    };

    // The entry of a keyword, in any case; nullptr for any other word.
    static const Entry* Find(const wxString& word);
    static const Entry* Find(const char* word, std::size_t length);
    // Forms and description, translated, as a tip shows them (several lines).
    static wxString HoverText(const Entry& entry);

    static const std::vector<Entry>& Entries();
    static std::vector<FormPart> FormParts(const char* form);
    static wxString FormText(const char* form);
    static wxString Description(const Entry& entry);
    static wxString KindName(Kind kind);
};

#endif
