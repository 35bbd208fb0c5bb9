// The binary object graph: exact bytes, round trips, the graph forms .NET writes, and
// hostile input that must fail cleanly.
#include <gtest/gtest.h>

#include <climits>

#include "framework/save/binary_graph.h"
#include "framework/save/save_test_support.h"
#include "meta/store_save_data.h"

namespace Korvane {
namespace {

using Tests::FromHex;
using Tests::SaveProbe;
using UI::StoreSaveData;

// The .NET binary formatter's bytes for a StoreSaveData holding {0, 9} with environment
// skin 9, written by an assembly named like ours.
const std::string kStoreGolden = FromHex(
    "0001000000ffffffff01000000000000000c020000003d556e7061726b2c2056657273696f6e3d312e302e302e302c20"
    "43756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c0501000000184b6f7276616e"
    "652e55492e53746f726553617665446174610300000013756e6c6f636b656450726f64756374734964731773656c6563"
    "746564436861726163746572536b696e49641973656c6563746564456e7669726f6e6d656e74536b696e49640300007e"
    "53797374656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b53797374656d2e496e7433322c"
    "206d73636f726c69622c2056657273696f6e3d342e302e302e302c2043756c747572653d6e65757472616c2c20507562"
    "6c69634b6579546f6b656e3d623737613563353631393334653038395d5d080802000000090300000000000000090000"
    "0004030000007e53797374656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b53797374656d"
    "2e496e7433322c206d73636f726c69622c2056657273696f6e3d342e302e302e302c2043756c747572653d6e65757472"
    "616c2c205075626c69634b6579546f6b656e3d623737613563353631393334653038395d5d03000000065f6974656d73"
    "055f73697a65085f76657273696f6e070000080808090400000002000000020000000f04000000040000000800000000"
    "0900000000000000000000000b");

// The name under which .NET writes a List of Int32. The decoder checks it: the last case of the
// rejection test swaps it for another type name and expects an error.
const std::string kInt32List =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// The record behind the golden bytes. The character skin is not set here and keeps its default.
StoreSaveData GoldenStore() {
  StoreSaveData data;
  data.unlockedProductsIds = {0, 9};
  data.selectedEnvironmentSkinId = 9;
  return data;
}

// Takes the expected class and fields from T's own schema and returns the raw result, so a test
// can look at errors and missing fields as well.
template <class T>
DecodeResult Decode(std::string_view bytes) {
  return DecodeBinaryGraph(bytes, SchemaOf<T>());
}

// For graphs that have to be readable: a failed decode fails the test with its position and
// message, and the caller goes on with a default T.
template <class T>
T DecodeOk(std::string_view bytes) {
  return Tests::Decoded<T>(Decode<T>(bytes));
}

// Little builder for hand-made graphs.
struct Bytes {
  std::string b;
  // Takes an int so that values such as 0xFF can be written without casts; only the low eight bits
  // are kept. Like the other writers it returns the builder, so a record can be written as one
  // chain.
  Bytes& U8(int v) {
    b.push_back(static_cast<char>(v));
    return *this;
  }
  // Lowest byte first, whatever the byte order of the machine: 2 becomes 02 00 00 00. The shift
  // works on the unsigned value, so -1 gives four FF bytes.
  Bytes& I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  // The length goes first, in groups of seven bits with the lowest group leading; a set high bit
  // says that another byte follows. 200 is written as C8 01: 200 & 0x7F is 48 hex, with the high
  // bit C8, and 200 >> 7 is 1. An empty string is a single zero byte.
  Bytes& Str(std::string_view s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<int>((n & 0x7F) | 0x80));
      n >>= 7;
    }
    U8(static_cast<int>(n));
    b.append(s);
    return *this;
  }
  // Adds the bytes without a length prefix, for pieces that are already encoded.
  Bytes& Raw(std::string_view s) {
    b.append(s);
    return *this;
  }
  // Serialisation header (root 1) and library 2.
  static Bytes Start(std::string_view library = kUnparkLibraryName) {
    Bytes g;
    // In order: record 0 with root id 1, header id -1 and version 1.0, then record 12, which
    // declares library 2. Class records that name library 2 depend on this declaration.
    g.U8(0).I32(1).I32(-1).I32(1).I32(0).U8(12).I32(2).Str(library);
    return g;
  }
};

// Replaces the single occurrence of `from` in `bytes`.
std::string Patch(std::string bytes, std::string_view from, std::string_view to) {
  // The pattern has to occur exactly once. If it were missing, the case would test an undamaged
  // file, and if it occurred twice, the damage could land in another record than the one meant.
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << "pattern is not unique";
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

TEST(BinaryGraph, EncodesTheStoreRecordAsTheDotNetFormatterDoes) {
  // Comparing whole byte strings pins ids, record order and the spare capacity of the list's
  // array, which a round trip alone would not notice.
  EXPECT_EQ(EncodeBinaryGraph(ToRecord(GoldenStore())), kStoreGolden);
  EXPECT_EQ(DecodeOk<StoreSaveData>(kStoreGolden), GoldenStore());
}

TEST(BinaryGraph, RoundTripsEveryFieldKind) {
  // A .NET list grows its array to 4, 8, 16 and so on. The stores below hold 0, 1, 4, 5 and 17
  // ids, so they include a full array of four and the first sizes past 4 and past 16.
  std::vector<std::int32_t> seventeen;
  for (int i = 0; i < 17; ++i) seventeen.push_back(i * 3 - 20);
  const std::vector<StoreSaveData> stores = {
      {},
      {{5}, 5, 0},
      {{0, 1, 2, 3}, 3, 12},
      {{0, 1, 2, 3, 9}, 1, 9},
      {seventeen, INT32_MIN, INT32_MAX},
  };
  for (const StoreSaveData& store : stores) {
    const std::string bytes = EncodeBinaryGraph(ToRecord(store));
    EXPECT_EQ(DecodeOk<StoreSaveData>(bytes), store) << store.unlockedProductsIds.size() << " ids";
  }

  SaveProbe full;
  full.flag = true;
  full.big = INT64_MIN;
  full.text = "caf\xC3\xA9 \xF0\x9F\x9A\x97 <&> \"'";
  full.longs = {INT64_MAX, -1, 0};
  // Two groups of seven bits reach 16383, so 20000 needs the third.
  full.other = std::string(20000, 'x');  // a three-byte length prefix
  full.small = -7;
  full.counts = {1, 2, 3, 4, 5};
  const std::vector<SaveProbe> probes = {{}, full};
  for (const SaveProbe& probe : probes) {
    const DecodeResult result = Decode<SaveProbe>(EncodeBinaryGraph(ToRecord(probe)));
    // The writer stores fields that hold defaults too, so even the empty probe comes back with
    // nothing missing.
    EXPECT_TRUE(result.missing.empty());
    EXPECT_EQ(DecodeOk<SaveProbe>(EncodeBinaryGraph(ToRecord(probe))), probe);
  }
}

// Forms our writer never makes but a .NET writer may: another library name, a second
// reference to one string, a null list, an inline object of another class, items as a
// general array with spare capacity, class metadata reused by id, fields missing.
TEST(BinaryGraph, ReadsGraphFormsOtherWritersMake) {
  const std::string int64List =
      "System.Collections.Generic.List`1[[System.Int64, mscorlib, Version=4.0.0.0, Culture=neutral, "
      "PublicKeyToken=b77a5c561934e089]]";
  // The library name differs from ours, and the graph has to be accepted all the same: the class
  // is recognised by its type name.
  Bytes g = Bytes::Start("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  // Record 5 is a class with member names and types: object id 1, then eight members. The values
  // further down follow the order of these names.
  g.U8(5).I32(1).Str("Korvane.Tests.SaveProbe").I32(8);
  for (const char* name : {"flag", "text", "other", "longs", "counts", "extra", "small", "moreLongs"}) g.Str(name);
  g.U8(0).U8(1).U8(1).U8(3).U8(3).U8(4).U8(0).U8(3);                   // member types
  // Details follow only for the members that need them: a type code for flag and small, a class
  // name for the lists, and a class name plus library for extra. The two strings have none, so a
  // reader that expected one for each member would lose its place.
  g.U8(1).Str(int64List).Str(kInt32List).Str("Some.Other").I32(2).U8(8).Str(int64List);  // their details
  g.I32(2);
  g.U8(1);                                      // flag
  g.U8(6).I32(3).Str("h\xC3\xA9llo");           // text
  // Record 9 points to an object by id, here the string stored just before as 3.
  g.U8(9).I32(3);                               // other: the same string again
  g.U8(10);                                     // longs: null
  // Points forward: list 4 is defined only after the root object is complete, so references can be
  // resolved only once the graph has been read.
  g.U8(9).I32(4);                               // counts
  // The probe has no field called extra, but its bytes still have to be read to reach the next
  // member. Record 3 carries no member types, so the value brings its own: record 8, type code 8,
  // then 7.
  g.U8(3).I32(5).Str("Some.Other").I32(1).Str("v").I32(2).U8(8).U8(8).I32(7);  // extra, inline
  g.I32(-3);                                    // small
  g.U8(9).I32(7);                               // moreLongs
  g.U8(4).I32(4).Str(kInt32List).I32(3).Str("_items").Str("_size").Str("_version").U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
  // The items are in object 6, the list's size is 2 and its version 5.
  g.U8(9).I32(6).I32(2).I32(5);
  // The array holds three numbers, but the list above claims two, so 33 is spare capacity and must
  // not show up in counts.
  g.U8(7).I32(6).U8(0).I32(1).I32(3).U8(0).U8(8).I32(11).I32(22).I32(33);  // general array, capacity 3
  g.U8(4).I32(7).Str(int64List).I32(3).Str("_items").Str("_size").Str("_version").U8(7).U8(0).U8(0).U8(9).U8(8).U8(8);
  g.U8(10).I32(0).I32(0);                       // no items array at all
  g.U8(11);

  const DecodeResult result = Decode<SaveProbe>(g.b);
  ASSERT_TRUE(result.ok) << result.position << ": " << result.error;
  // A field absent from the file is reported by name and does not make the decode fail.
  EXPECT_EQ(result.missing, std::vector<std::string>{"big"});
  SaveProbe probe;
  FromRecord(DecodeResult(result).record, probe);
  EXPECT_TRUE(probe.flag);
  EXPECT_EQ(probe.text, "h\xC3\xA9llo");
  EXPECT_EQ(probe.other, "h\xC3\xA9llo");
  EXPECT_TRUE(probe.longs.empty());
  EXPECT_EQ(probe.counts, (std::vector<std::int32_t>{11, 22}));
  EXPECT_EQ(probe.small, -3);
  EXPECT_TRUE(probe.moreLongs.empty());

  // Two lists of one type: the second reuses the first one's class metadata by id.
  SaveProbe lists;
  lists.longs = {1};
  lists.moreLongs = {2, 3};
  const std::string bytes = EncodeBinaryGraph(ToRecord(lists));
  // Ids: text "" 3, longs 4, other is the same empty string (a reference, number 5 spent
  // on the lookup as .NET does), counts 6, moreLongs 7.
  EXPECT_NE(bytes.find(Bytes().U8(9).I32(3).I32(0).U8(9).I32(6).b), std::string::npos)
      << "other refers to the empty string 3";
  EXPECT_NE(bytes.find(Bytes().U8(1).I32(7).I32(4).b), std::string::npos) << "ClassWithId 7 -> metadata of 4";
  EXPECT_EQ(DecodeOk<SaveProbe>(bytes), lists);
}

// A top-level array of 2^31-1 nulls costs five bytes on disk and nothing in memory.
TEST(BinaryGraph, NullRunsAreNotExpanded) {
  // The header built here is as long as the golden one, so cutting that many bytes leaves the
  // golden objects without their header.
  const std::size_t head = Bytes::Start().b.size();
  Bytes g = Bytes::Start();
  // Array 50 comes before the store object, under an id that the golden graph does not use. The
  // root id in the header is still 1, so the store is found behind it.
  g.U8(16).I32(50).I32(INT32_MAX).U8(14).I32(INT32_MAX);
  g.Raw(kStoreGolden.substr(head));
  EXPECT_EQ(DecodeOk<StoreSaveData>(g.b), GoldenStore());
}

TEST(BinaryGraph, RejectsDamagedAndHostileGraphs) {
  const std::string& good = kStoreGolden;
  const std::string listHead = Bytes().U8(4).I32(3).b;  // the list object's record
  // A thousand objects, each stored inline as the only member of the one before, closed by a null.
  // Their ids all differ, so the depth limit is what has to stop the reader and not the duplicate
  // id check.
  auto nested = [] {
    Bytes g = Bytes::Start();
    for (int i = 0; i < 1000; ++i) g.U8(3).I32(100 + i).Str("Deep").I32(1).Str("next").I32(2);
    return g.b + std::string(1, '\x0A');
  };
  Record wrongType = ToRecord(GoldenStore());
  // Field 1 is selectedCharacterSkinId. The graph itself stays well formed and only disagrees with
  // the schema, as does the record with the other class name.
  wrongType.fields[1].value = std::int64_t{4};
  Record otherClass = ToRecord(GoldenStore());
  otherClass.typeName = "Korvane.UI.SomethingElse";

  // The error is a part of the expected message, so the wording around it may change.
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // Several cases sit at number limits. Length bytes FF FF FF FF 07 give 2^31 - 1, a legal length
  // that the file cannot hold, while 7F as the last byte goes beyond 31 bits. The two-dimensional
  // array has 65536 * 65536 = 2^32 elements, a product that wraps to 0 in 32 bits and would then
  // look empty. Counts of 2147483647 have to be refused by comparing them with the input, before
  // memory is reserved for them.
  const std::vector<Case> cases = {
      {"empty", "", "the file is empty"},
      {"text", "not a save file at all", "not a binary object graph"},
      {"version", Patch(good, Bytes().I32(-1).I32(1).I32(0).b, Bytes().I32(-1).I32(2).I32(0).b), "format version 2.0"},
      {"no end record", good.substr(0, good.size() - 1), "ends before the end-of-graph record"},
      {"unknown record", good.substr(0, good.size() - 1) + "\x63", "unknown record type 99"},
      {"remote call", good.substr(0, good.size() - 1) + "\x15", "remote method call"},
      {"string length past the end", Bytes::Start().U8(6).I32(3).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).b,
       "runs past the end"},
      {"string length beyond 31 bits", Bytes::Start().U8(6).I32(3).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).b,
       "does not fit 31 bits"},
      {"member count", Bytes::Start().U8(5).I32(1).Str("A").I32(INT32_MAX).b, "member count 2147483647"},
      {"negative length", Bytes::Start().U8(15).I32(3).I32(-1).U8(8).b, "negative array length"},
      {"primitive array", Bytes::Start().U8(15).I32(3).I32(INT32_MAX).U8(8).b, "longer than the file"},
      {"null run", Bytes::Start().U8(16).I32(3).I32(2).U8(14).I32(INT32_MAX).b, "does not fit the array"},
      {"array elements", Bytes::Start().U8(7).I32(3).U8(2).I32(2).I32(0x10000).I32(0x10000).b, "more than 2^31"},
      {"nesting", nested(), "nested deeper than 64"},
      {"other class", EncodeBinaryGraph(otherClass), "holds a Korvane.UI.SomethingElse, not a Korvane.UI.StoreSaveData"},
      {"field type", EncodeBinaryGraph(wrongType), "selectedCharacterSkinId holds Int64, expected Int32"},
      {"list size", Patch(good, Bytes().U8(9).I32(4).I32(2).I32(2).b, Bytes().U8(9).I32(4).I32(5).I32(2).b),
       "claims 5 items, its array holds 4"},
      {"dangling reference", Patch(good, Bytes().U8(9).I32(3).b, Bytes().U8(9).I32(70).b), "object 70, which is not in the file"},
      {"duplicate id", Patch(good, listHead, Bytes().U8(4).I32(1).b), "object id 1 appears twice"},
      {"unknown library", Patch(good, Bytes().I32(2).U8(9).b, Bytes().I32(8).U8(9).b), "library 8, which is not declared"},
      {"unknown metadata", Bytes::Start().U8(1).I32(3).I32(40).b, "metadata of object 40"},
      {"list of the wrong type", Patch(good, listHead + Bytes().Str(kInt32List).b, listHead + Bytes().Str("System.Int32[]").b),
       "not a List of Int32"},
  };
  for (const Case& c : cases) {
    const DecodeResult result = Decode<StoreSaveData>(c.bytes);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
    // rfind with start 0 matches only at the beginning, so the position has to start with "byte ".
    EXPECT_EQ(result.position.rfind("byte ", 0), 0u) << c.name;
  }
}

TEST(BinaryGraph, EveryTruncationFailsCleanly) {
  SaveProbe probe;
  probe.flag = true;
  probe.text = "abc";
  probe.longs = {1, 2};
  probe.counts = {3};
  const std::string bytes = EncodeBinaryGraph(ToRecord(probe));
  // Tries each proper prefix, from the empty file to the one that lacks just its last byte, the
  // end record. That last one holds the complete object and still has to be refused.
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(Decode<SaveProbe>(bytes.substr(0, n)).ok) << n;
}

}  // namespace
}  // namespace Korvane
