// Text from outside (an input's name) inside the lab's CSV and SVG.
#pragma once

#include <string>

namespace lab {

// A CSV field as RFC 4180 writes it: in double quotes, its quotes doubled,
// when it holds a comma, a quote or a line break; as it is otherwise.
std::string CsvField(const std::string& text);

// Character data or an attribute value of XML: &, <, >, " and ' as
// references, and the bytes outside printable ASCII as \xNN (the way the
// lab's messages show them), which keeps the document well-formed UTF-8.
std::string XmlText(const std::string& text);

}  // namespace lab
