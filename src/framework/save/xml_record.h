// The XML encoding of a saved record, byte for byte as the .NET (Mono) XML serialiser
// writes it to a file: `<?xml version="1.0"?>`, a root element named after the type
// with the xsd and xsi namespace declarations, one child element per field in order,
// two-space indentation, "\n" line ends, UTF-8 without a byte-order mark, no final line
// end. Lists hold one <int> / <long> element per item; empty strings and empty lists are
// written as self-closing elements. One difference: a carriage return in a string is
// written as "&#xD;", which .NET reads back as such, where the serialiser writes it raw
// and every reader then turns it into a line feed.
//
// The reader takes what that serialiser reads: any order of field elements (the first
// of a name counts), unknown elements and attributes ignored, comments, processing
// instructions, CDATA and character references, CRLF line ends. It refuses document
// type declarations (no entity expansion), UTF-16 text and nesting deeper than
// kMaxSaveNesting, and keeps nothing but the fields it looks for.
#pragma once

#include <string>
#include <string_view>

#include "framework/save/save_record.h"

namespace Korvane {

std::string EncodeXmlRecord(const Record& record);
DecodeResult DecodeXmlRecord(std::string_view text, const RecordSchema& schema);

}  // namespace Korvane
