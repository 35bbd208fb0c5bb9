// Save files against the standard .NET serialisers (Mono): for each record our encoder's
// bytes must equal theirs, we must read their files and they must read ours, in both
// encodings; the encryption helpers must agree with .NET's AES and PBKDF2 as well.
// Skipped, saying so, when mcs or mono is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/save/binary_graph.h"
#include "framework/save/save_probe.h"
#include "framework/save/serializer.h"
#include "framework/save/xml_record.h"
#include "meta/store_save_data.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"

namespace Korvane {
namespace {

using Tests::SaveProbe;
using UI::StoreSaveData;

// SetUp tests the first character of both paths, so an empty one skips the test.
constexpr const char* kTool = UNPARK_INTEROP_TOOL;
constexpr const char* kMono = UNPARK_MONO;

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // The cast comes first because char may be signed: byte 0xC3 would be -61, and shifting it
    // would index before kDigits. With the cast it gives 12 and 3, so "c3".
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

template <class T>
std::string Join(const std::vector<T>& values) {
  std::string out;
  // An empty list gives an empty string and {0, 9} gives "0,9". A non-empty out marks the later
  // elements, since to_string never returns an empty text.
  for (const T v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

// The field values in the interop program's notation, one per field.
std::vector<std::string> Fields(const StoreSaveData& d) {
  return {Join(d.unlockedProductsIds), std::to_string(d.selectedCharacterSkinId), std::to_string(d.selectedEnvironmentSkinId)};
}
std::vector<std::string> Fields(const SaveProbe& p) {
  // The texts go as hex because a tab or newline in them would split the script line that Command
  // builds. The order must stay the one the interop program uses for both its arguments and its
  // output.
  return {p.flag ? "true" : "false", std::to_string(p.big), Hex(p.text), Join(p.longs),
          Hex(p.other),              std::to_string(p.small), Join(p.counts), Join(p.moreLongs)};
}
const char* Kind(const StoreSaveData&) { return "store"; }
const char* Kind(const SaveProbe&) { return "probe"; }

std::string ReadFile(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(engine::Files::Read(path, bytes)) << path;
  return bytes;
}

class SaveInteropTest : public engine::testing::EngineTest {
 protected:
  // The check comes before the engine's own SetUp, and GTEST_SKIP returns from here, so a skipped
  // test never starts the engine.
  void SetUp() override {
    if (kTool[0] == '\0' || kMono[0] == '\0')
      GTEST_SKIP() << "skipped: mcs or mono not found; install mono-mcs and mono-runtime (scripts/setup) to check the "
                      "save files against the .NET serialisers";
    EngineTest::SetUp();
  }

  // Queues one line of tab-separated fields; nothing runs before RunTool. Empty fields keep their
  // place: {"a", "", "b"} becomes a, two tabs, b.
  void Command(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) script_ += (i ? "\t" : "") + fields[i];
    script_ += "\n";
  }

  // Runs the whole queue in one mono process. A failed ASSERT returns from this method but not
  // from its caller, which goes on to check the files.
  void RunTool() {
    const std::string script = dataDir + "/script.txt";
    ASSERT_TRUE(engine::Files::WriteAtomic(script, script_));
    // The single quotes let paths hold spaces; a path must not hold a single quote itself.
    const std::string command = std::string("'") + kMono + "' '" + kTool + "' '" + script + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    script_.clear();
  }

  // Every record both ways in both encodings: their bytes equal ours, each side reads
  // the other's file back to the same values.
  template <class T>
  void CheckBothWays(const std::vector<T>& records) {
    // The first pass queues commands and writes our files, which must exist before RunTool; the
    // second pass compares. Both build the same base name, such as store0.xml, with .net for their
    // file, .ours for ours and .read for what they read from ours.
    const char* formats[] = {"binary", "xml"};
    for (std::size_t i = 0; i < records.size(); ++i) {
      for (const char* format : formats) {
        const std::string base = dataDir + "/" + Kind(records[i]) + std::to_string(i) + "." + format;
        std::vector<std::string> write = {"write", Kind(records[i]), format, base + ".net"};
        for (const std::string& f : Fields(records[i])) write.push_back(f);
        Command(write);
        const auto type = std::string(format) == "xml" ? Serializer::Xml : Serializer::Binary;
        if (type == Serializer::Xml) Serializer::XmlSerializeToPath(records[i], base + ".ours");
        else Serializer::BinarySerializeToPath(records[i], base + ".ours");
        Command({"read", Kind(records[i]), format, base + ".ours", base + ".read"});
      }
    }
    RunTool();
    for (std::size_t i = 0; i < records.size(); ++i) {
      for (const char* format : formats) {
        SCOPED_TRACE(std::string(Kind(records[i])) + " " + std::to_string(i) + " " + format);
        const std::string base = dataDir + "/" + Kind(records[i]) + std::to_string(i) + "." + format;
        const bool xml = std::string(format) == "xml";
        const std::string theirs = ReadFile(base + ".net");
        // Hex on both sides keeps a mismatch readable when the bytes are binary.
        EXPECT_EQ(Hex(xml ? EncodeXmlRecord(ToRecord(records[i])) : EncodeBinaryGraph(ToRecord(records[i]))), Hex(theirs));
        const T read = xml ? Serializer::XmlDeserializeFromPath<T>(base + ".net")
                           : Serializer::BinaryDeserializeFromPath<T>(base + ".net");
        EXPECT_EQ(Fields(read), Fields(records[i]));
        const std::vector<std::string> fields = Fields(records[i]);
        std::string expected;
        // Newlines stand between fields with none at the end: {0, 9}, 0, 9 is expected as "0,9",
        // "0", "9" on three lines.
        for (std::size_t k = 0; k < fields.size(); ++k) expected += (k ? "\n" : "") + fields[k];
        EXPECT_EQ(ReadFile(base + ".read"), expected);
      }
    }
    EXPECT_TRUE(engine::Log::Take().empty());
  }

  std::string script_;
};

// A .NET list filled item by item grows its array to 4, 8, 16, 32, and the binary serialiser
// stores that array with its spare slots. Lengths 2, 4, 5 and 17 lie below, on and just past such
// steps.
TEST_F(SaveInteropTest, StoreRecordMatchesTheDotNetSerializers) {
  std::vector<std::int32_t> many;
  for (int i = 0; i < 17; ++i) many.push_back(i);
  CheckBothWays<StoreSaveData>({
      {},
      {{0, 9}, 0, 9},
      {{0, 1, 2, 3}, 3, 10},
      {{0, 1, 2, 3, 4}, 4, 12},
      {many, 16, 9},
      {{INT32_MIN, INT32_MAX, -1}, INT32_MIN, INT32_MAX},
  });
}

TEST_F(SaveInteropTest, EveryFieldKindMatchesTheDotNetSerializers) {
  SaveProbe full;
  full.flag = true;
  full.big = INT64_MIN;
  // Holds two-byte and four-byte UTF-8, the characters XML must escape, a tab and a trailing
  // space.
  full.text = "caf\xC3\xA9 \xF0\x9F\x9A\x97 <&> \"' ]]> \t end ";
  full.longs = {INT64_MAX, -1, 0, 5, 6};
  // Seven bits go in each length byte, low ones first, so 300 becomes AC 02.
  full.other = std::string(300, 'x');  // a two-byte length prefix
  full.small = -7;
  full.counts = {1, 2, 3};
  full.moreLongs = {8};
  SaveProbe mixed;  // empty lists around a filled one share one empty array per type
  mixed.text = "same";
  mixed.other = "same";
  mixed.counts = {4};
  CheckBothWays<SaveProbe>({{}, full, mixed});
}

TEST_F(SaveInteropTest, EncryptionAgreesWithDotNet) {
  // Each pair is a key and a clear text. The last key has 70 bytes, more than SHA-1's 64-byte
  // block, so HMAC hashes it first; its text of 100 bytes is no multiple of AES's 16.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"key", "coins=250"},
      {"p\xC3\xA4ss w\xC3\xB6rd", "caf\xC3\xA9 \xF0\x9F\x9A\x97"},
      {"k", ""},
      {"a longer key that spans more than one block of SHA-1 input, to be sure", std::string(100, 'z')},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string base = dataDir + "/crypt" + std::to_string(i);
    Command({"encrypt", Hex(cases[i].first), Hex(cases[i].second), base + ".net"});
    // The encrypted text goes into the script without Hex, so it must hold no tab or newline.
    Command({"decrypt", Hex(cases[i].first), Serializer::Encrypt(cases[i].second, cases[i].first), base + ".clear"});
  }
  RunTool();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string base = dataDir + "/crypt" + std::to_string(i);
    const std::string theirs = ReadFile(base + ".net");
    // Equality needs encryption to be repeatable: a random salt or vector per call would fail here
    // even if decryption worked.
    EXPECT_EQ(Serializer::Encrypt(cases[i].second, cases[i].first), theirs) << i;
    EXPECT_EQ(Serializer::Decrypt(theirs, cases[i].first), cases[i].second) << i;
    EXPECT_EQ(ReadFile(base + ".clear"), Hex(cases[i].second)) << i;
  }
}

}  // namespace
}  // namespace Korvane
