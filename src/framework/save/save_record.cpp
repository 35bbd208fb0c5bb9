// Defaults and names shared by the record encodings.
#include "framework/save/save_record.h"

namespace Korvane {

// Gives a field its typed default by kind and cuts a full type name down to its last part.
FieldValue DefaultFieldValue(FieldKind kind) {
  switch (kind) {
    case FieldKind::Boolean: return false;
    case FieldKind::Int32: return std::int32_t{0};
    case FieldKind::Int64: return std::int64_t{0};
    case FieldKind::String: return std::string();
    case FieldKind::Int32List: return std::vector<std::int32_t>();
    case FieldKind::Int64List: return std::vector<std::int64_t>();
  }
  // Reached only for a value outside the enumeration.
  return false;
}

std::string_view ShortTypeName(std::string_view fullName) {
  const std::size_t dot = fullName.rfind('.');
  // The result is a view into fullName, so that text must outlive it.
  return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace Korvane
