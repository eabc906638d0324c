// Pieces of JSON: strings escaped (bytes that are no UTF-8 become U+FFFD,
// so that the document always parses) and arrays of numbers.
#ifndef VESSA_JSONTEXT_H
#define VESSA_JSONTEXT_H

#include <string>
#include <string_view>

class JsonText {
public:
    // text as a JSON string, quotes included.
    static std::string String(std::string_view text);
};

#endif
