// Reads a microinstruction as the machine sees it: the 48-bit control word
// split into its fields, each with its bits, its value and what that value
// makes the machine do, plus the 16-bit constant field.
#ifndef KESTREL_MICROWORDDECODER_H
#define KESTREL_MICROWORDDECODER_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

class MicroWordDecoder {
public:
    // One field of the control word; the table of them is the word's layout.
    struct Field {
        const char* name;  // the name the assembler's messages use
        int high;          // highest bit in the control word
        int low;           // lowest bit
    };

    struct DecodedField {
        wxString name;
        wxString bits;     // "43-40", or "47" for a one-bit field
        unsigned value;
        wxString meaning;  // translated
    };

    // The control word's fields from bit 47 down; bits 45, 44 and 39 are
    // always 0 and belong to no field.
    static const std::vector<Field>& Fields();

    static unsigned FieldValue(std::uint64_t word, const Field& field);

    // Every field of the word followed by the constant field ("Const", bits
    // "15-0"), whose meaning depends on the sequencer and bus fields.
    static std::vector<DecodedField> Decode(std::uint64_t word, unsigned constant);

    // The condition mnemonic of a 5-bit condition code ("uz", "nmc", "usge").
    static const char* ConditionName(unsigned code);
};

#endif
