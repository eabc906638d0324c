// UTF-8 as the reports need it: the files a run reads may hold any bytes,
// the JSON and XML written from them must hold UTF-8 only.
#ifndef VESSA_UTF8TEXT_H
#define VESSA_UTF8TEXT_H

#include <cstddef>
#include <string_view>

class Utf8Text {
public:
    // Length of the valid UTF-8 sequence at text[i], 0 when there is none
    // (a byte of another encoding, an overlong form, a surrogate, a cut end).
    static std::size_t SequenceLength(std::string_view text, std::size_t i);

    // What stands for a byte that is no UTF-8: U+FFFD.
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
};

#endif
