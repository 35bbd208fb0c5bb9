// The binary encoding of a saved record: one object graph in the layout of the .NET
// binary formatter (MS-NRBF), byte for byte as that formatter writes the same record.
//
// Layout written: serialisation header (root 1), library record (id 2) naming our code
// module, the record's class record with member names and types, its member values
// (strings inline, lists as references), then each list in field order as a
// System.Collections.Generic.List`1 object (_items, _size, _version) and finally each
// list's items array, and the message end. Lists get the capacity and version that a
// .NET list filled by Add has (capacity 0, 4, 8, 16, ...; version = count); empty lists
// of one element type share one empty array, as .NET lists share their static one.
//
// The decoder reads any well-formed graph (every record type of the format except
// remote method calls), accepts any library name, and matches the root class by its full
// name. Its memory is bounded by the input size: runs of nulls are kept sparse, lengths
// are checked against the bytes left before anything is allocated, nesting is limited.
#pragma once

#include <string>
#include <string_view>

#include "framework/save/save_record.h"

namespace Korvane {

// The library record of every file we write.
inline constexpr std::string_view kUnparkLibraryName = "Unpark, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string EncodeBinaryGraph(const Record& record, std::string_view libraryName = kUnparkLibraryName);
DecodeResult DecodeBinaryGraph(std::string_view bytes, const RecordSchema& schema);

}  // namespace Korvane
