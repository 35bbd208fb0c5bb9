// Writes and reads the binary object graph of a saved record (MS-NRBF records).
#include "framework/save/binary_graph.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace Korvane {
namespace {

// Turns a flat record of booleans, integers, strings and integer lists into a .NET binary
// serialisation stream and back. EncodeBinaryGraph writes header, library, root class, list
// objects and their arrays through Writer, with Ids numbering the objects. DecodeBinaryGraph runs
// Parser in two steps: Parse reads the records into flat tables without the schema, then Extract
// follows object ids from the root to fill the schema's fields. Extract must come second, since a
// reference may name an object that appears later in the stream. Format errors are thrown as
// Failure and end as a position and a message in the result.
enum class Rec : std::uint8_t {
  Header = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  ObjectString = 6,
  Array = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  Library = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How class metadata declares a member's type. Some kinds are followed by extra type information,
// which ReadTypeInfo takes in.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// The value 4 is unassigned, so ReadPrimType rejects it along with 0 and anything above String.
enum class Prim : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

constexpr std::uint8_t U(Rec r) { return static_cast<std::uint8_t>(r); }
constexpr std::uint8_t U(BinaryType t) { return static_cast<std::uint8_t>(t); }
constexpr std::uint8_t U(Prim p) { return static_cast<std::uint8_t>(p); }

// The full name is written twice per list: in the root's member type information and, for the
// first list of an element type, in that list's own class record.
constexpr const char* kInt32ListType =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr const char* kInt64ListType =
    "System.Collections.Generic.List`1[[System.Int64, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// Readers match a list by its element type only, so any runtime's core library name passes.
constexpr std::string_view kInt32ListPrefix = "System.Collections.Generic.List`1[[System.Int32,";
// The comma at the end closes the element name, so a longer type name with the same beginning does
// not match.
constexpr std::string_view kInt64ListPrefix = "System.Collections.Generic.List`1[[System.Int64,";

bool IsList(FieldKind kind) { return kind == FieldKind::Int32List || kind == FieldKind::Int64List; }
// Meaningful for the list kinds only: every other kind would come back as Int64.
Prim ElementOf(FieldKind kind) { return kind == FieldKind::Int32List ? Prim::Int32 : Prim::Int64; }
// Relies on FieldKind listing its values in the same order as the alternatives of the FieldValue
// variant. Reordering one without the other would mislabel every field.
FieldKind KindOf(const FieldValue& value) { return static_cast<FieldKind>(value.index()); }

// The capacity of a .NET List<T> after `count` calls of Add on a new list.
std::int32_t ListCapacity(std::size_t count) {
  if (count == 0) return 0;
  constexpr std::int64_t kMaxArrayLength = 0x7FEFFFFF;
  // Storage starts at 4 and doubles, so 3 items give 4, 5 give 8 and 9 give 16.
  std::int64_t capacity = 4;
  while (capacity < static_cast<std::int64_t>(count) && capacity < kMaxArrayLength) capacity *= 2;
  // Doubling from 2^30 reaches 2^31, which no longer fits the 32-bit result, so it is cut to the
  // largest array length. The 64-bit variable lets it overshoot without overflow.
  if (capacity > kMaxArrayLength) capacity = kMaxArrayLength;
  if (capacity < static_cast<std::int64_t>(count)) capacity = static_cast<std::int64_t>(count);
  return static_cast<std::int32_t>(capacity);
}

// Appends values to a growing byte string, lowest byte first whatever the byte order of the host.
class Writer {
 public:
  void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
  void I32(std::int32_t v) { Little(static_cast<std::uint32_t>(v), 4); }
  void I64(std::int64_t v) { Little(static_cast<std::uint64_t>(v), 8); }
  // Length-prefixed string: the UTF-8 byte count in 7-bit groups, then the bytes.
  void String(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // The high bit of a byte says that another group follows, lowest group first. A length of 300
    // becomes 0xAC (the low 7 bits, 44, plus the flag) and then 0x02. Parser::LengthPrefixed
    // undoes this.
    while (n >= 0x80) {
      U8(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<std::uint8_t>(n));
    out.append(s);
  }
  std::string out;

 private:
  void Little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
};

// Object ids as the .NET writer hands them out: each lookup of an object other than the
// one looked up just before takes the next number, and a new object gets that number, so
// a repeated reference (the one empty string all empty strings are, a shared empty
// array) can leave a gap. Keys name objects: what the C# record would hold as one instance.
class Ids {
 public:
  struct Id {
    std::int32_t id;
    bool isNew;
  };
  Id Lookup(std::uint64_t key) {
    if (key == previous_) return {previousId_, false};
    previous_ = key;
    // next_ advances even if the key is already known. Take fields "", "a", "": the strings get 3
    // and 4 after root and library, the third lookup returns 3 but uses up 5, and the next new
    // object becomes 6.
    const auto [it, isNew] = known_.emplace(key, next_++);
    previousId_ = it->second;
    return {it->second, isNew};
  }
  // Keys of the objects of a record.
  static constexpr std::uint64_t kRoot = 1, kLibrary = 2, kEmptyString = 3;
  // The upper half tells the sort of object and the lower half the field index, so keys of
  // different sorts cannot collide, nor can they meet the small fixed keys above.
  static std::uint64_t String(std::size_t field) { return (1ull << 32) | field; }
  static std::uint64_t List(std::size_t field) { return (2ull << 32) | field; }
  static std::uint64_t Items(std::size_t field) { return (3ull << 32) | field; }
  // Keyed by element type instead of field, so that all empty Int32 lists of a record share one
  // array object, and likewise all empty Int64 lists.
  static std::uint64_t EmptyItems(int elementSlot) { return (4ull << 32) | static_cast<std::uint64_t>(elementSlot); }

 private:
  std::unordered_map<std::uint64_t, std::int32_t> known_;
  // Zero is no object's key, so the first lookup cannot be taken for a repeat of the one before.
  std::uint64_t previous_ = 0;
  std::int32_t previousId_ = 0;
  std::int32_t next_ = 1;
};

template <class T>
std::size_t ListSize(const FieldValue& value) {
  return std::get<std::vector<T>>(value).size();
}

}  // namespace

// The order of the ids.Lookup calls decides the object numbers, so moving a lookup changes the
// bytes written even where the records themselves stay in place.
std::string EncodeBinaryGraph(const Record& record, std::string_view libraryName) {
  Ids ids;
  // Initialisers in one declaration run from left to right, which gives the root 1 and the library
  // 2.
  const std::int32_t rootId = ids.Lookup(Ids::kRoot).id, libraryId = ids.Lookup(Ids::kLibrary).id;
  Writer w;
  w.U8(U(Rec::Header));
  w.I32(rootId);
  w.I32(-1);  // header id
  w.I32(1);   // major version
  w.I32(0);   // minor version
  w.U8(U(Rec::Library));
  w.I32(libraryId);
  w.String(libraryName);

  w.U8(U(Rec::ClassWithMembersAndTypes));
  w.I32(rootId);
  w.String(record.typeName);
  w.I32(static_cast<std::int32_t>(record.fields.size()));
  // The format keeps member names, type bytes and extra type information in three separate runs,
  // each in member order. That is why the fields are walked three times before any value is
  // written.
  for (const RecordField& field : record.fields) w.String(field.name);
  for (const RecordField& field : record.fields) {
    const FieldKind kind = KindOf(field.value);
    w.U8(U(kind == FieldKind::String ? BinaryType::String : IsList(kind) ? BinaryType::SystemClass : BinaryType::Primitive));
  }
  for (const RecordField& field : record.fields) {
    switch (KindOf(field.value)) {
      case FieldKind::Boolean: w.U8(U(Prim::Boolean)); break;
      case FieldKind::Int32: w.U8(U(Prim::Int32)); break;
      case FieldKind::Int64: w.U8(U(Prim::Int64)); break;
      // String has no extra type information. A byte written here would shift everything after it.
      case FieldKind::String: break;
      case FieldKind::Int32List: w.String(kInt32ListType); break;
      case FieldKind::Int64List: w.String(kInt64ListType); break;
    }
  }
  // This record kind ends its metadata with the library id. The system class records used for the
  // lists below have none.
  w.I32(libraryId);

  // Member values in order: strings inline, lists as references written afterwards.
  struct Pending {
    std::size_t field;
    std::int32_t id;
  };
  // References go out before their targets: lists holds the list objects the root still owes,
  // arrays the item arrays those lists owe in turn.
  std::vector<Pending> lists, arrays;
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>) {
            w.U8(v ? 1 : 0);
          } else if constexpr (std::is_same_v<V, std::int32_t>) {
            w.I32(v);
          } else if constexpr (std::is_same_v<V, std::int64_t>) {
            w.I64(v);
          } else if constexpr (std::is_same_v<V, std::string>) {
            // Non-empty strings are keyed by field, so two fields with equal text are still
            // written as two objects. Only empty strings are merged.
            const Ids::Id id = ids.Lookup(v.empty() ? Ids::kEmptyString : Ids::String(i));
            if (id.isNew) {
              w.U8(U(Rec::ObjectString));
              w.I32(id.id);
              w.String(v);
            } else {
              w.U8(U(Rec::MemberReference));
              w.I32(id.id);
            }
          } else {
            // The key contains the field index and each field is visited once, so this object is
            // always new and isNew need not be looked at.
            const std::int32_t id = ids.Lookup(Ids::List(i)).id;
            w.U8(U(Rec::MemberReference));
            w.I32(id);
            lists.push_back({i, id});
          }
        },
        record.fields[i].value);
  }

  // Each list: its class (metadata once per element type, then by id), _items, _size and
  // _version; a list never grown holds the element type's one shared empty array.
  std::int32_t metadataOf[2] = {0, 0};
  for (const Pending& list : lists) {
    const FieldValue& value = record.fields[list.field].value;
    const FieldKind kind = KindOf(value);
    const int slot = kind == FieldKind::Int32List ? 0 : 1;
    const std::size_t count = slot == 0 ? ListSize<std::int32_t>(value) : ListSize<std::int64_t>(value);
    // Zero can mean "not written yet" because ids start at 1. The first list of an element type
    // carries the metadata; later ones name its id, which the reader resolves through shapeOf_.
    if (metadataOf[slot] == 0) {
      metadataOf[slot] = list.id;
      w.U8(U(Rec::SystemClassWithMembersAndTypes));
      w.I32(list.id);
      w.String(slot == 0 ? kInt32ListType : kInt64ListType);
      w.I32(3);
      w.String("_items");
      w.String("_size");
      w.String("_version");
      // One type byte for each of the three members, in the order of their names, followed by the
      // primitive type of each.
      w.U8(U(BinaryType::PrimitiveArray));
      w.U8(U(BinaryType::Primitive));
      w.U8(U(BinaryType::Primitive));
      w.U8(U(ElementOf(kind)));
      w.U8(U(Prim::Int32));
      w.U8(U(Prim::Int32));
    } else {
      w.U8(U(Rec::ClassWithId));
      w.I32(list.id);
      w.I32(metadataOf[slot]);
    }
    const Ids::Id items = ids.Lookup(count == 0 ? Ids::EmptyItems(slot) : Ids::Items(list.field));
    // If the shared empty array is already known, it is already queued too, and queueing it again
    // would write the same object id twice.
    if (items.isNew) arrays.push_back({list.field, items.id});
    w.U8(U(Rec::MemberReference));
    w.I32(items.id);
    // Members declared as Primitive are bare bytes with no record type in front, unlike the _items
    // reference just written.
    w.I32(static_cast<std::int32_t>(count));  // _size
    w.I32(static_cast<std::int32_t>(count));  // _version: one per Add
  }

  // The arrays come after every list record, in the order in which the lists first referred to
  // them.
  for (const Pending& array : arrays) {
    const FieldValue& value = record.fields[array.field].value;
    w.U8(U(Rec::ArraySinglePrimitive));
    w.I32(array.id);
    auto items = [&](const auto& values, Prim element, auto write) {
      // The array is written at its full capacity: 5 items make a length of 8 with three zeros
      // behind them, and _size tells the reader that 5 count. An empty list's shared array has
      // length 0 and no elements.
      const std::int32_t capacity = ListCapacity(values.size());
      w.I32(capacity);
      w.U8(U(element));
      for (const auto v : values) write(v);
      for (std::size_t i = values.size(); i < static_cast<std::size_t>(capacity); ++i) write(0);
    };
    if (KindOf(value) == FieldKind::Int32List)
      items(std::get<std::vector<std::int32_t>>(value), Prim::Int32, [&](std::int32_t v) { w.I32(v); });
    else
      items(std::get<std::vector<std::int64_t>>(value), Prim::Int64, [&](std::int64_t v) { w.I64(v); });
  }
  w.U8(U(Rec::MessageEnd));
  // A member of a local is not moved implicitly on return, so without std::move the whole output
  // would be copied.
  return std::move(w.out);
}

namespace {

// Thrown by Parser::Fail and caught in DecodeBinaryGraph. The offset counts bytes from the start
// of the input.
struct Failure {
  std::size_t at;
  std::string what;
};

// One member or element value. Strings, arrays and objects are references by id.
struct Value {
  // Other marks values that were stepped over without keeping their content: Char, Decimal and
  // String primitives.
  enum class Kind : std::uint8_t { Null, Primitive, Reference, Other } kind = Kind::Null;
  Prim type = Prim::Null;
  std::int32_t ref = 0;
  // Signed integers are sign-extended to 64 bits and smaller unsigned ones zero-extended. Single
  // and Double keep their raw bit pattern, not a converted number.
  std::int64_t bits = 0;
};

// A class layout, which several objects can share. The names are views into the parser's input, so
// they last only as long as those bytes do.
struct Shape {
  std::string_view name;
  std::vector<std::string_view> members;
  std::vector<BinaryType> types;  // empty for classes written without member types
  std::vector<Prim> primitives;   // per member; meaningful for Primitive members
};

struct Object {
  enum class Kind : std::uint8_t { Class, String, PrimitiveArray, ReferenceArray } kind;
  std::size_t at = 0;  // byte offset of its record, for messages
  std::int32_t shape = -1;
  std::string_view text;
  Prim element = Prim::Null;
  bool vectorLike = false;  // single-dimension, zero-based: what a list's _items must be
  // The declared number of elements, set for every array. count below stays 0 for arrays whose
  // elements are not kept.
  std::int64_t length = 0;
  std::uint32_t first = 0, count = 0;  // its slice of members (classes) or items (primitive arrays)
};

const char* PrimName(Prim p) {
  switch (p) {
    case Prim::Boolean: return "Boolean";
    case Prim::Byte: return "Byte";
    case Prim::Char: return "Char";
    case Prim::Decimal: return "Decimal";
    case Prim::Double: return "Double";
    case Prim::Int16: return "Int16";
    case Prim::Int32: return "Int32";
    case Prim::Int64: return "Int64";
    case Prim::SByte: return "SByte";
    case Prim::Single: return "Single";
    case Prim::TimeSpan: return "TimeSpan";
    case Prim::DateTime: return "DateTime";
    case Prim::UInt16: return "UInt16";
    case Prim::UInt32: return "UInt32";
    case Prim::UInt64: return "UInt64";
    case Prim::Null: return "Null";
    case Prim::String: return "String";
  }
  return "?";
}

// Bytes of one value of a fixed-size primitive type; 0 for the variable-size ones.
std::size_t FixedSize(Prim p) {
  // Char, Decimal, Null and String fall to the default. ReadPrimitiveElements uses the size to
  // test a claimed length against the bytes left.
  switch (p) {
    case Prim::Boolean:
    case Prim::Byte:
    case Prim::SByte: return 1;
    case Prim::Int16:
    case Prim::UInt16: return 2;
    case Prim::Int32:
    case Prim::UInt32:
    case Prim::Single: return 4;
    case Prim::Int64:
    case Prim::UInt64:
    case Prim::Double:
    case Prim::TimeSpan:
    case Prim::DateTime: return 8;
    default: return 0;
  }
}

// Holds the tables of one input. Parse must finish before Extract is called, because Extract looks
// things up by root id and object index, and the references it takes into the tables rely on them
// no longer growing.
class Parser {
 public:
  explicit Parser(std::string_view in) : in_(in) {}

  void Parse() {
    if (in_.size() > kMaxSaveFileBytes)
      Fail(0, "the file is " + std::to_string(in_.size()) + " bytes, more than a save may have (" +
                  std::to_string(kMaxSaveFileBytes) + ")");
    if (in_.empty()) Fail(0, "the file is empty");
    if (U8() != U(Rec::Header)) Fail(0, "not a binary object graph (no serialisation header)");
    rootId_ = I32();
    I32();  // header id
    const std::int32_t major = I32(), minor = I32();
    // Offset 9 is where the version starts: one byte of record type, four of root id and four of
    // header id.
    if (major != 1 || minor != 0)
      Fail(9, "format version " + std::to_string(major) + "." + std::to_string(minor) + " (expected 1.0)");
    for (;;) {
      // Kept because pos_ moves on while the body is read, and messages should point at the start
      // of the record.
      const std::size_t at = pos_;
      if (pos_ == in_.size()) Fail(at, "the file ends before the end-of-graph record");
      const std::uint8_t type = U8();
      switch (static_cast<Rec>(type)) {
        case Rec::MessageEnd: return;  // anything after it is not part of the graph, as for .NET
        case Rec::Library: ReadLibrary(); break;
        case Rec::ClassWithId:
        case Rec::SystemClassWithMembers:
        case Rec::ClassWithMembers:
        case Rec::SystemClassWithMembersAndTypes:
        case Rec::ClassWithMembersAndTypes: ReadClass(static_cast<Rec>(type), at, 1); break;
        case Rec::ObjectString: ReadString(at); break;
        case Rec::Array:
        case Rec::ArraySinglePrimitive:
        case Rec::ArraySingleObject:
        case Rec::ArraySingleString: ReadArray(static_cast<Rec>(type), at, 1); break;
        // A primitive at the top level belongs to no object, so it is read just to get past it.
        case Rec::MemberPrimitiveTyped: ReadPrimitive(ReadPrimType()); break;
        case Rec::ObjectNull: break;
        case Rec::MethodCall:
        case Rec::MethodReturn: Fail(at, "remote method call records are not save data");
        // References and runs of nulls also end here, since at the top level there is no member or
        // element for them to fill.
        default: Fail(at, "unknown record type " + std::to_string(type));
      }
    }
  }

  // Fields come out in schema order whatever the order in the file, and members the schema does
  // not know are ignored. An absent field gets its default and is listed in missing, while a
  // present field of the wrong type fails the whole read.
  Record Extract(const RecordSchema& schema, std::vector<std::string>& missing) {
    const Object& root = Find(rootId_, 0, "the root object " + std::to_string(rootId_));
    // Tested before shapes_ is indexed, because strings and arrays have a shape of -1.
    if (root.kind != Object::Kind::Class) Fail(root.at, "the root object is not a class instance");
    const Shape& shape = shapes_[root.shape];
    if (shape.name != schema.typeName)
      Fail(root.at, "the file holds a " + std::string(shape.name) + ", not a " + schema.typeName);
    Record record{schema.typeName, {}};
    for (const SchemaField& field : schema.fields) {
      const Value* value = Member(root, field.name);
      if (value == nullptr) {
        missing.push_back(field.name);
        record.fields.push_back({field.name, DefaultFieldValue(field.kind)});
      } else {
        record.fields.push_back({field.name, Convert(*value, field, root.at)});
      }
    }
    return record;
  }

 private:
  [[noreturn]] void Fail(std::size_t at, std::string what) { throw Failure{at, std::move(what)}; }

  void Need(std::size_t n) {
    // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (in_.size() - pos_ < n)
      Fail(pos_, "the file ends early (" + std::to_string(n) + " more bytes needed, " +
                     std::to_string(in_.size() - pos_) + " left)");
  }
  std::size_t Left() const { return in_.size() - pos_; }
  std::uint8_t U8() {
    Need(1);
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint64_t Little(int bytes) {
    Need(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    // The inner cast matters: where char is signed, a byte such as 0xFF would be negative and
    // spread ones over all the higher bytes.
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_++])) << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Little(4))); }
  std::int64_t I64() { return static_cast<std::int64_t>(Little(8)); }
  std::int32_t Count(const char* what) {
    const std::size_t at = pos_;
    const std::int32_t n = I32();
    // Tested while the value is still signed. Callers convert it to an unsigned size, where a
    // negative count would turn into an enormous one.
    if (n < 0) Fail(at, std::string("negative ") + what + " " + std::to_string(n));
    return n;
  }
  std::string_view LengthPrefixed() {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = U8();
      // Four groups supply 28 bits, so the fifth byte may add just 3 more. The test also refuses a
      // continuation bit there, which bounds the loop at five bytes.
      if (shift == 28 && b > 0x07) Fail(at, "string length does not fit 31 bits");
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > Left()) Fail(at, "string of " + std::to_string(length) + " bytes runs past the end of the file");
    // A view into the input, not a copy, so even a long string costs no memory until Extract needs
    // it.
    const std::string_view s = in_.substr(pos_, length);
    pos_ += length;
    return s;
  }

  Prim ReadPrimType() {
    const std::size_t at = pos_;
    const std::uint8_t p = U8();
    if (p == 0 || p == 4 || p > U(Prim::String)) Fail(at, "unknown primitive type " + std::to_string(p));
    return static_cast<Prim>(p);
  }

  Value ReadPrimitive(Prim type) {
    Value v{Value::Kind::Primitive, type, 0, 0};
    switch (type) {
      case Prim::Boolean:
      // The byte is kept as it stands; for a Boolean, Convert later takes anything but zero as
      // true.
      case Prim::Byte: v.bits = U8(); break;
      case Prim::SByte: v.bits = static_cast<std::int8_t>(U8()); break;
      case Prim::Int16: v.bits = static_cast<std::int16_t>(Little(2)); break;
      case Prim::UInt16: v.bits = static_cast<std::int64_t>(Little(2)); break;
      case Prim::Int32: v.bits = I32(); break;
      case Prim::UInt32:
      case Prim::Single: v.bits = static_cast<std::int64_t>(Little(4)); break;
      case Prim::Int64:
      case Prim::UInt64:
      case Prim::Double:
      case Prim::TimeSpan:
      case Prim::DateTime: v.bits = I64(); break;
      case Prim::Char: {
        // One UTF-8 encoded character: the lead byte gives the length.
        const std::uint8_t lead = U8();
        const std::size_t more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        // Just the length matters here: the character is stepped over and its value is not kept.
        Need(more);
        pos_ += more;
        v.kind = Value::Kind::Other;
        break;
      }
      // The format stores a Decimal as length-prefixed text, so it is stepped over in the same way
      // as a String.
      case Prim::Decimal:
      case Prim::String:
        LengthPrefixed();
        v.kind = Value::Kind::Other;
        break;
      case Prim::Null: v.kind = Value::Kind::Null; break;
    }
    return v;
  }

  void ReadLibrary() {
    // Only the id is kept, for CheckLibrary to test class records against. The name is not
    // compared with anything, and declaring an id again is accepted.
    libraries_.insert(I32());
    LengthPrefixed();
  }

  void CheckLibrary(std::size_t at, std::int32_t id) {
    if (libraries_.count(id) == 0) Fail(at, "class refers to library " + std::to_string(id) + ", which is not declared");
  }

  // Returns an index and not a reference, because reading nested objects can make objects_
  // reallocate. Callers register the object before its contents, so an object nested inside it
  // cannot reuse its id unnoticed.
  std::uint32_t NewObject(std::int32_t id, Object object) {
    if (!index_.emplace(id, static_cast<std::uint32_t>(objects_.size())).second)
      Fail(object.at, "object id " + std::to_string(id) + " appears twice");
    objects_.push_back(object);
    return static_cast<std::uint32_t>(objects_.size() - 1);
  }

  void CheckDepth(std::size_t at, int depth) {
    // ReadClass and ReadArray reach each other through ReadNested, so nesting in the file becomes
    // call depth here. The limit bounds that recursion.
    if (depth > kMaxSaveNesting) Fail(at, "objects nested deeper than " + std::to_string(kMaxSaveNesting));
  }

  void ReadClass(Rec type, std::size_t at, int depth) {
    CheckDepth(at, depth);
    const std::int32_t id = I32();
    std::int32_t shapeIndex;
    // This kind has no metadata of its own and borrows that of an earlier object, which therefore
    // has to come before it in the stream.
    if (type == Rec::ClassWithId) {
      const std::int32_t metadata = I32();
      const auto found = shapeOf_.find(metadata);
      if (found == shapeOf_.end()) Fail(at, "class metadata of object " + std::to_string(metadata) + " is not in the file");
      shapeIndex = found->second;
    } else {
      shapeIndex = ReadShape(type);
    }
    // Done for borrowed shapes too, so a later record may name any earlier class object as its
    // metadata source, not just the one that declared the layout.
    shapeOf_[id] = shapeIndex;
    Object object{Object::Kind::Class};
    object.at = at;
    object.shape = shapeIndex;
    const std::uint32_t self = NewObject(id, object);
    // Members may hold inline objects, which append their own values: collect first.
    const std::size_t memberCount = shapes_[shapeIndex].members.size();
    std::vector<Value> members;
    members.reserve(memberCount);
    for (std::size_t i = 0; i < memberCount; ++i) {
      // Fetched again on every round, because ReadNested may read a new class and make shapes_
      // reallocate, which would leave an older reference dangling.
      const Shape& shape = shapes_[shapeIndex];
      // Only a member declared as Primitive is bare bytes. Anything else, including every member
      // of a class written without types, starts with a record type.
      if (!shape.types.empty() && shape.types[i] == BinaryType::Primitive)
        members.push_back(ReadPrimitive(shape.primitives[i]));
      else
        members.push_back(ReadNested(depth));
    }
    // The slice begins after whatever the nested objects appended, so this object's members lie
    // next to each other in values_.
    objects_[self].first = static_cast<std::uint32_t>(values_.size());
    objects_[self].count = static_cast<std::uint32_t>(members.size());
    values_.insert(values_.end(), members.begin(), members.end());
  }

  std::int32_t ReadShape(Rec type) {
    const bool typed = type == Rec::SystemClassWithMembersAndTypes || type == Rec::ClassWithMembersAndTypes;
    const bool withLibrary = type == Rec::ClassWithMembers || type == Rec::ClassWithMembersAndTypes;
    Shape shape;
    shape.name = LengthPrefixed();
    const std::size_t countAt = pos_;
    const std::int32_t count = Count("member count");
    // Every member costs at least one byte (its name), so a count beyond the bytes left is a lie.
    if (static_cast<std::size_t>(count) > Left())
      Fail(countAt, "member count " + std::to_string(count) + " is more than the file can hold");
    shape.members.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) shape.members.push_back(LengthPrefixed());
    if (typed) {
      shape.types.resize(static_cast<std::size_t>(count));
      shape.primitives.assign(static_cast<std::size_t>(count), Prim::Null);
      for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = pos_;
        const std::uint8_t t = U8();
        if (t > U(BinaryType::PrimitiveArray)) Fail(at, "unknown member type " + std::to_string(t));
        shape.types[i] = static_cast<BinaryType>(t);
      }
      // The extra information starts after the last type byte, so this loop cannot be merged with
      // the one above.
      for (std::int32_t i = 0; i < count; ++i) ReadTypeInfo(shape.types[i], &shape.primitives[i]);
    }
    if (withLibrary) {
      const std::size_t at = pos_;
      CheckLibrary(at, I32());
    }
    shapes_.push_back(std::move(shape));
    return static_cast<std::int32_t>(shapes_.size() - 1);
  }

  // Takes in exactly the extra bytes each type carries: a primitive type, a class name, a class
  // name with library id, or nothing. Names are dropped; only the primitive type is handed back.
  void ReadTypeInfo(BinaryType type, Prim* primitive) {
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: *primitive = ReadPrimType(); break;
      case BinaryType::SystemClass: LengthPrefixed(); break;
      case BinaryType::Class: {
        LengthPrefixed();
        const std::size_t at = pos_;
        CheckLibrary(at, I32());
        break;
      }
      default: break;
    }
    // The type byte was the last one read, so pos_ - 1 is its offset.
    if (type == BinaryType::Primitive && *primitive == Prim::String) Fail(pos_ - 1, "a String member typed as primitive");
  }

  // A value written as a record: an inline object, a string, a reference, a null...
  Value ReadNested(int depth) {
    // Goes round again only after a library record, which has no value of its own to return.
    for (;;) {
      const std::size_t at = pos_;
      const std::uint8_t type = U8();
      switch (static_cast<Rec>(type)) {
        case Rec::Library: ReadLibrary(); continue;  // may precede the class that uses it
        case Rec::ClassWithId:
        case Rec::SystemClassWithMembers:
        case Rec::ClassWithMembers:
        case Rec::SystemClassWithMembersAndTypes:
        case Rec::ClassWithMembersAndTypes: {
          // ReadClass takes in the id itself, so it is read ahead here without moving pos_.
          const std::int32_t id = PeekI32();
          ReadClass(static_cast<Rec>(type), at, depth + 1);
          return Reference(id);
        }
        case Rec::ObjectString: return Reference(ReadString(at));
        case Rec::Array:
        case Rec::ArraySinglePrimitive:
        case Rec::ArraySingleObject:
        case Rec::ArraySingleString: {
          const std::int32_t id = PeekI32();
          ReadArray(static_cast<Rec>(type), at, depth + 1);
          return Reference(id);
        }
        case Rec::MemberPrimitiveTyped: return ReadPrimitive(ReadPrimType());
        case Rec::MemberReference: return Reference(I32());
        case Rec::ObjectNull: return Value{};
        default: Fail(at, "record type " + std::to_string(type) + " cannot stand for a value here");
      }
    }
  }

  std::int32_t PeekI32() {
    Need(4);
    const std::size_t keep = pos_;
    const std::int32_t v = I32();
    pos_ = keep;
    return v;
  }
  static Value Reference(std::int32_t id) { return Value{Value::Kind::Reference, Prim::Null, id, 0}; }

  std::int32_t ReadString(std::size_t at) {
    const std::int32_t id = I32();
    Object object{Object::Kind::String};
    object.at = at;
    object.text = LengthPrefixed();
    NewObject(id, object);
    return id;
  }

  void ReadArray(Rec type, std::size_t at, int depth) {
    CheckDepth(at, depth);
    const std::int32_t id = I32();
    std::int64_t length = 0;
    bool vectorLike = true, primitive = false;
    Prim element = Prim::Null;
    if (type == Rec::Array) {
      const std::size_t kindAt = pos_;
      const std::uint8_t kind = U8();
      if (kind > 5) Fail(kindAt, "unknown array kind " + std::to_string(kind));
      const std::size_t rankAt = pos_;
      const std::int32_t rank = I32();
      if (rank < 1 || rank > 32) Fail(rankAt, "array rank " + std::to_string(rank));
      length = 1;
      for (std::int32_t i = 0; i < rank; ++i) {
        const std::size_t lengthAt = pos_;
        // Both factors are below 2^31 and the product is tested after each dimension, so it cannot
        // overflow 64 bits before being caught.
        length *= Count("array length");
        if (length > std::numeric_limits<std::int32_t>::max()) Fail(lengthAt, "array has more than 2^31 elements");
      }
      // Kinds 3 to 5 carry one lower bound per dimension. They are stepped over unused, as such
      // arrays are never vectorLike.
      const bool offsets = kind >= 3;
      if (offsets)
        for (std::int32_t i = 0; i < rank; ++i) I32();
      vectorLike = kind == 0 && rank == 1;
      const std::size_t typeAt = pos_;
      const std::uint8_t t = U8();
      if (t > U(BinaryType::PrimitiveArray)) Fail(typeAt, "unknown element type " + std::to_string(t));
      ReadTypeInfo(static_cast<BinaryType>(t), &element);
      // An element type of PrimitiveArray fills element as well, but its elements are arrays in
      // their own right and so are read as records.
      primitive = static_cast<BinaryType>(t) == BinaryType::Primitive;
    } else {
      length = Count("array length");
      primitive = type == Rec::ArraySinglePrimitive;
      if (primitive) element = ReadPrimType();
    }
    Object object{primitive ? Object::Kind::PrimitiveArray : Object::Kind::ReferenceArray};
    object.at = at;
    object.element = element;
    object.vectorLike = vectorLike;
    object.length = length;
    const std::uint32_t self = NewObject(id, object);
    if (primitive)
      ReadPrimitiveElements(self, element, length, at);
    else
      ReadReferenceElements(length, depth);
  }

  void ReadPrimitiveElements(std::uint32_t self, Prim element, std::int64_t length, std::size_t at) {
    if (element == Prim::Null || element == Prim::String) Fail(at, std::string("array of ") + PrimName(element) + " primitives");
    // The bytes left are divided by the size instead of multiplying the length, which could
    // overflow. With 40 bytes left, 10 Int32 values pass and 11 fail, before any memory is
    // reserved for them.
    const std::size_t size = FixedSize(element);
    // Variable-size elements take at least one byte each.
    if (static_cast<std::uint64_t>(length) > Left() / (size == 0 ? 1 : size))
      Fail(at, "array of " + std::to_string(length) + " " + PrimName(element) + " values is longer than the file");
    // Other element types are stepped over without a slice. ListItems asks for Int32 or Int64
    // arrays only, so it does not miss them.
    if (element != Prim::Int32 && element != Prim::Int64) {
      for (std::int64_t i = 0; i < length; ++i) ReadPrimitive(element);
      return;
    }
    objects_[self].first = static_cast<std::uint32_t>(items_.size());
    objects_[self].count = static_cast<std::uint32_t>(length);
    items_.reserve(items_.size() + static_cast<std::size_t>(length));
    for (std::int64_t i = 0; i < length; ++i) items_.push_back(element == Prim::Int32 ? I32() : I64());
  }

  // Elements of object and string arrays are records; null runs cost nothing to keep.
  void ReadReferenceElements(std::int64_t length, int depth) {
    std::int64_t i = 0;
    while (i < length) {
      const std::size_t at = pos_;
      Need(1);
      // Looked at without moving pos_, because ReadNested expects to read the record type itself.
      const auto type = static_cast<Rec>(in_[pos_]);
      if (type == Rec::ObjectNullMultiple256 || type == Rec::ObjectNullMultiple) {
        ++pos_;
        const std::int64_t run = type == Rec::ObjectNullMultiple256 ? U8() : I32();
        // With 7 of 10 elements done, a run may be 1 to 3. A negative run would move i backwards,
        // and a longer one would pass the end of the array.
        if (run < 1 || run > length - i) Fail(at, "run of " + std::to_string(run) + " nulls does not fit the array");
        i += run;
        continue;
      }
      ReadNested(depth);  // values are only checked, never needed by any save record
      ++i;
    }
  }

  const Object& Find(std::int32_t id, std::size_t at, const std::string& what) {
    const auto found = index_.find(id);
    if (found == index_.end()) Fail(at, what + " refers to object " + std::to_string(id) + ", which is not in the file");
    return objects_[found->second];
  }

  // Needs an object of kind Class, whose shape index is valid. If a name occurs twice the first
  // one wins, and null means the class has no such member.
  const Value* Member(const Object& object, std::string_view name) const {
    const Shape& shape = shapes_[object.shape];
    for (std::uint32_t i = 0; i < object.count; ++i)
      if (shape.members[i] == name) return &values_[object.first + i];
    return nullptr;
  }

  void Expect(const Value& v, Prim type, const std::string& field, std::size_t at) {
    // The type must match exactly: an Int32 in the file is not widened for a field declared Int64.
    if (v.kind != Value::Kind::Primitive || v.type != type) {
      std::string held = v.kind == Value::Kind::Primitive ? PrimName(v.type) : v.kind == Value::Kind::Null ? "null" : "an object";
      Fail(at, "field " + field + " holds " + held + ", expected " + PrimName(type));
    }
  }

  FieldValue Convert(const Value& v, const SchemaField& field, std::size_t at) {
    switch (field.kind) {
      case FieldKind::Boolean: Expect(v, Prim::Boolean, field.name, at); return v.bits != 0;
      case FieldKind::Int32: Expect(v, Prim::Int32, field.name, at); return static_cast<std::int32_t>(v.bits);
      case FieldKind::Int64: Expect(v, Prim::Int64, field.name, at); return v.bits;
      case FieldKind::String: {
        // The record has no null string, so null is read as empty and would be written back as an
        // empty string.
        if (v.kind == Value::Kind::Null) return std::string();
        if (v.kind != Value::Kind::Reference) Fail(at, "field " + field.name + " is not a string");
        const Object& s = Find(v.ref, at, "field " + field.name);
        if (s.kind != Object::Kind::String) Fail(s.at, "field " + field.name + " is not a string");
        return std::string(s.text);
      }
      case FieldKind::Int32List:
      case FieldKind::Int64List: break;
    }
    const bool ints = field.kind == FieldKind::Int32List;
    std::vector<std::int64_t> items = ListItems(v, ints ? Prim::Int32 : Prim::Int64, ints ? kInt32ListPrefix : kInt64ListPrefix,
                                                field.name, at);
    if (!ints) return items;
    // Narrowing loses nothing, because ListItems has made sure that these elements were read as
    // Int32.
    return std::vector<std::int32_t>(items.begin(), items.end());
  }

  std::vector<std::int64_t> ListItems(const Value& v, Prim element, std::string_view typePrefix, const std::string& field,
                                      std::size_t at) {
    if (v.kind == Value::Kind::Null) return {};
    if (v.kind != Value::Kind::Reference) Fail(at, "field " + field + " is not a list");
    const Object& list = Find(v.ref, at, "field " + field);
    // The kind is tested first, since only class objects have a shape to look up.
    if (list.kind != Object::Kind::Class || shapes_[list.shape].name.substr(0, typePrefix.size()) != typePrefix)
      Fail(list.at, "field " + field + " is not a List of " + PrimName(element));
    const Value* items = Member(list, "_items");
    const Value* size = Member(list, "_size");
    if (items == nullptr || size == nullptr) Fail(list.at, "list " + field + " has no _items or _size");
    Expect(*size, Prim::Int32, field + "._size", list.at);
    if (size->bits < 0) Fail(list.at, "list " + field + " has a negative size");
    // A null array is accepted for an empty list only; with any other size it fails on the next
    // line.
    if (items->kind == Value::Kind::Null && size->bits == 0) return {};
    if (items->kind != Value::Kind::Reference) Fail(list.at, "list " + field + " has no items array");
    const Object& array = Find(items->ref, list.at, "list " + field);
    if (array.kind != Object::Kind::PrimitiveArray || array.element != element || !array.vectorLike)
      Fail(array.at, "items of list " + field + " are not a " + PrimName(element) + " array");
    // A size below the array length is normal spare capacity, such as 5 of 8. A larger one would
    // run on into the elements of the next array in items_.
    if (size->bits > array.length)
      Fail(list.at, "list " + field + " claims " + std::to_string(size->bits) + " items, its array holds " +
                        std::to_string(array.length));
    const auto begin = items_.begin() + array.first;
    return std::vector<std::int64_t>(begin, begin + size->bits);
  }

  // Not owned: the bytes must stay alive while the parser is in use.
  std::string_view in_;
  std::size_t pos_ = 0;
  std::int32_t rootId_ = 0;
  std::vector<Shape> shapes_;
  std::unordered_map<std::int32_t, std::int32_t> shapeOf_;  // object id -> the class shape it declared
  std::unordered_map<std::int32_t, std::uint32_t> index_;   // object id -> objects_ index
  std::unordered_set<std::int32_t> libraries_;
  std::vector<Object> objects_;
  std::vector<Value> values_;        // class members, in slices
  std::vector<std::int64_t> items_;  // Int32 / Int64 array elements, in slices
};

}  // namespace

DecodeResult DecodeBinaryGraph(std::string_view bytes, const RecordSchema& schema) {
  DecodeResult result;
  try {
    Parser parser(bytes);
    parser.Parse();
    result.record = parser.Extract(schema, result.missing);
    // Set last, once every field has been converted. If a field fails, missing may already hold
    // the names found absent before it.
    result.ok = true;
  } catch (const Failure& failure) {
    result.position = "byte " + std::to_string(failure.at);
    result.error = failure.what;
  } catch (const std::bad_alloc&) {
    // A failed allocation carries no offset, so the start of the input stands in for one.
    result.position = "byte 0";
    result.error = "out of memory while reading";
  }
  return result;
}

}  // namespace Korvane
