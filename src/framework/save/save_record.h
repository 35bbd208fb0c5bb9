// How a saved record describes itself to both encodings (binary graph and XML): its .NET
// type name and its fields in declaration order, converted to and from a plain Record.
//
// A record type T gives
//   static constexpr const char* kSaveTypeName = "Korvane.UI.StoreSaveData";  // full name
//   static constexpr auto SaveFields() { return std::make_tuple(
//       Korvane::SaveField("unlockedProductsIds", &T::unlockedProductsIds), ...); }
// Field types: bool, std::int32_t, std::int64_t, std::string (UTF-8), and lists
// std::vector<std::int32_t> / std::vector<std::int64_t> (a .NET List<int> / List<long>).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Korvane {

// The kinds of saved field; the order matches the alternatives of FieldValue.
enum class FieldKind { Boolean, Int32, Int64, String, Int32List, Int64List };

using FieldValue =
    std::variant<bool, std::int32_t, std::int64_t, std::string, std::vector<std::int32_t>, std::vector<std::int64_t>>;

struct RecordField {
  std::string name;
  FieldValue value;
};

// One record as the encoders see it: the full type name and its fields in order.
struct Record {
  std::string typeName;
  std::vector<RecordField> fields;
};

struct SchemaField {
  std::string name;
  FieldKind kind;
};

// What a decoder looks for: the record's full type name and its fields.
struct RecordSchema {
  std::string typeName;
  std::vector<SchemaField> fields;
};

// A decoder's answer. On success `record` holds every schema field in schema order (a
// field the file does not hold keeps its kind's default and is named in `missing`). On
// failure `position` says where ("byte 57", "line 3, column 9") and `error` what.
struct DecodeResult {
  bool ok = false;
  Record record;
  std::vector<std::string> missing;
  std::string position;
  std::string error;
};

// Largest file a decoder accepts (a store record is a few hundred bytes). Decoding a
// hostile file needs up to about 25 times its size in memory (measured: 94 MB for 4 MiB
// of tiny string records), so this stays small.
inline constexpr std::size_t kMaxSaveFileBytes = 1u << 20;
// Deepest nesting of objects (binary) or elements (XML) a decoder follows.
inline constexpr int kMaxSaveNesting = 64;

// The default value of a field kind (what a missing field gets).
FieldValue DefaultFieldValue(FieldKind kind);
// The last dot-separated part of a full type name ("StoreSaveData").
std::string_view ShortTypeName(std::string_view fullName);

template <class T, class M>
struct SaveFieldRef {
  const char* name;
  M T::*member;
};

template <class T, class M>
constexpr SaveFieldRef<T, M> SaveField(const char* name, M T::*member) {
  return {name, member};
}

template <class M>
constexpr FieldKind FieldKindOf() {
  if constexpr (std::is_same_v<M, bool>) return FieldKind::Boolean;
  else if constexpr (std::is_same_v<M, std::int32_t>) return FieldKind::Int32;
  else if constexpr (std::is_same_v<M, std::int64_t>) return FieldKind::Int64;
  else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<M, std::vector<std::int32_t>>) return FieldKind::Int32List;
  else if constexpr (std::is_same_v<M, std::vector<std::int64_t>>) return FieldKind::Int64List;
  else static_assert(sizeof(M) == 0, "this field type cannot be saved");
}

template <class T>
RecordSchema SchemaOf() {
  RecordSchema schema{T::kSaveTypeName, {}};
  std::apply([&](const auto&... field) { (schema.fields.push_back({field.name, FieldKindOf<
      std::remove_cv_t<std::remove_reference_t<decltype(std::declval<T&>().*(field.member))>>>()}), ...); },
             T::SaveFields());
  return schema;
}

template <class T>
Record ToRecord(const T& object) {
  Record record{T::kSaveTypeName, {}};
  std::apply([&](const auto&... field) { (record.fields.push_back({field.name, FieldValue(object.*(field.member))}), ...); },
             T::SaveFields());
  return record;
}

// Fills `object` from a record decoded with SchemaOf<T>() (same fields, same order).
template <class T>
void FromRecord(Record&& record, T& object) {
  std::size_t i = 0;
  std::apply(
      [&](const auto&... field) {
        ((object.*(field.member) = std::move(std::get<std::remove_reference_t<decltype(object.*(field.member))>>(
              record.fields.at(i++).value))),
         ...);
      },
      T::SaveFields());
}

}  // namespace Korvane
