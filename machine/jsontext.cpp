/*
 * Builds a quoted JSON string in one pass over the bytes: valid UTF-8 sequences are copied whole,
 * while quotes, backslashes and control characters are escaped.
 */
#include "jsontext.h"

#include <cstdio>

#include "utf8text.h"

std::string JsonText::String(std::string_view text)
{
    std::string json = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8Text::SequenceLength(text, i);
            if (length == 0) {
                json += "\\ufffd";
                // Skips one byte only, so that a valid character right after the bad byte is still
                // found.
                ++i;
            } else {
                json.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\t') {
            json += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
        ++i;
    }
    return json + "\"";
}
