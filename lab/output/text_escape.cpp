/*
 * Escapes text byte by byte for two formats, CSV fields and XML, returning a new string each time.
 */
#include "lab/output/text_escape.h"

namespace lab {

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote is written twice: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string XmlText(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string escaped;
    for (char c : text) {
        // Unsigned, because a plain char may be negative from 0x80 up and would then index kHex
        // wrongly. The byte 0xE9 becomes \xe9, a line feed \x0a.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default:
            if (byte < 0x20 || byte >= 0x7F) {
                escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            } else {
                escaped += c;
            }
        }
    }
    return escaped;
}

}  // namespace lab
