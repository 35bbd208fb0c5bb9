// Serializer on real files: the store's save path, missing and damaged files, atomic
// replacement, path and resource operations, and the encryption helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "framework/save/binary_graph.h"
#include "framework/save/io_utils.h"
#include "framework/save/serializer.h"
#include "framework/save/xml_record.h"
#include "meta/store_save_data.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/engine_fixture.h"
#include "platform/files.h"

namespace Korvane {
namespace {

using UI::StoreSaveData;
namespace fs = std::filesystem;

// Runs Serializer on real files in the fixture's data directory and checks three things after a
// call: the record that comes back, the files left on disk and the lines in the engine log. Tests
// either write through Serializer or plant raw bytes with WriteRaw, then read back through the
// calls under test. Log::Take returns the lines so far and empties the log, so where it is called
// decides which lines a later check sees. Missing and damaged files end in a default record, while
// a file that exists but cannot be read throws.
constexpr const char* kStoreFile = "StoreData.dat";

class SerializerTest : public engine::testing::EngineTest {
 protected:
  // One test sets a simulated clock. The system clock is put back here, so this happens even if
  // that test stops at a failed ASSERT.
  void TearDown() override {
    engine::Clock::UseSystemClock();
    EngineTest::TearDown();
  }
  // The data directory has no slash at its end, so one is added. The name may itself contain
  // directories.
  std::string Path(const std::string& name) const { return dataDir + "/" + name; }
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next call reads it. Binary mode keeps them unchanged.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dataDir)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make comparisons
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
  }
  // The ids are out of order and the two skins differ, so sorted ids or swapped fields would show.
  static StoreSaveData Sample() { return StoreSaveData{{0, 9, 3}, 3, 9}; }
};

TEST_F(SerializerTest, StoreRecordRoundTripsThroughThePersistentDataDirectory) {
  EXPECT_EQ(Serializer::persistentDataPath(), dataDir + "/");
  for (const auto type : {Serializer::Binary, Serializer::Xml}) {
    // Both formats use the same file name, so the XML pass replaces the file of the binary pass.
    Serializer::SerializeToPDP(Sample(), kStoreFile, type);
    EXPECT_TRUE(Serializer::FileExistsAtPDP(kStoreFile));
    // The last argument turns off the log line for a missing file. The empty log expected after
    // the loop also shows that a normal save and load say nothing.
    EXPECT_EQ(Serializer::DeserializeFromPDP<StoreSaveData>(kStoreFile, type, "", false), Sample());
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{kStoreFile, std::string(kStoreFile) + ".bak"}))
      << "the file and its last good copy, no temporary file";
  EXPECT_TRUE(engine::Log::Take().empty());
  Serializer::DeleteFileAtPDP(kStoreFile);
  EXPECT_TRUE(Files().empty()) << "a deleted file takes its backup along";
  Serializer::DeleteFileAtPDP(kStoreFile);  // a missing file is no error
}

TEST_F(SerializerTest, MissingFileGivesADefaultRecordAndLogsOnlyWhenAsked) {
  // A quiet read of a missing file. Leaving out the last argument, as in the second read below,
  // brings the log line back.
  EXPECT_EQ(Serializer::DeserializeFromPDP<StoreSaveData>(kStoreFile, Serializer::Binary, "", false), StoreSaveData{});
  EXPECT_TRUE(engine::Log::Take().empty());
  EXPECT_EQ(Serializer::DeserializeFromPDP<StoreSaveData>(kStoreFile), StoreSaveData{});
  EXPECT_TRUE(engine::Log::Contains("File at path : \"" + Path(kStoreFile) + "\" does not exist."));
}

TEST_F(SerializerTest, SecondShorterWriteLeavesNothingOfTheFirst) {
  StoreSaveData longer = Sample();
  // Adds 30 ids to the sample's three, which makes the first file clearly longer than the second.
  for (int id = 10; id < 40; ++id) longer.unlockedProductsIds.push_back(id);
  for (const auto type : {Serializer::Binary, Serializer::Xml}) {
    Serializer::SerializeToPDP(longer, kStoreFile, type);
    Serializer::SerializeToPDP(Sample(), kStoreFile, type);
    std::string bytes;
    ASSERT_TRUE(engine::Files::Read(Path(kStoreFile), bytes));
    // The whole file is compared: leftover bytes after a shorter record might still decode, so
    // reading it back would not be enough.
    EXPECT_EQ(bytes, type == Serializer::Binary ? EncodeBinaryGraph(ToRecord(Sample())) : EncodeXmlRecord(ToRecord(Sample())));
  }
}

// Undecodable content: one error line with path, position and problem, the file kept
// aside under its corrupt name with its bytes intact, and a default record.
TEST_F(SerializerTest, DamagedFileIsKeptAsideAndDefaultsAreUsed) {
  // The name of the file kept aside ends in the current time, so the clock is fixed to make that
  // name predictable.
  engine::Clock::Simulate(1700000000);
  const std::string binary = EncodeBinaryGraph(ToRecord(Sample()));
  struct Case {
    Serializer::SerializeType type;
    std::string bytes;
    std::string logged;
  };
  // The expected positions can be worked out. In the cut binary file, byte 89 is a length that
  // promises 24 bytes, 90 to 113, but the file ends after byte 99. In the first XML case the two
  // opening tags take 15 and 25 characters, so the unclosed element's text starts at column 41.
  const std::vector<Case> cases = {
      {Serializer::Binary, binary.substr(0, 100), ": byte 89: string of 24 bytes runs past the end"},
      {Serializer::Binary, "garbage", ": byte 0: not a binary object graph"},
      {Serializer::Xml, "<StoreSaveData><selectedCharacterSkinId>x", ": line 1, column 41: <selectedCharacterSkinId> is not closed"},
      {Serializer::Xml, binary, ": line 1, column 1: expected '<'"},
  };
  for (const Case& c : cases) {
    WriteRaw(kStoreFile, c.bytes);
    EXPECT_EQ(Serializer::DeserializeFromPDP<StoreSaveData>(kStoreFile, c.type, "", false), StoreSaveData{});
    const std::vector<engine::LogLine> lines = engine::Log::Take();
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].text.rfind("[Serializer]: " + Path(kStoreFile) + c.logged, 0), 0u) << lines[0].text;
    const std::string aside = Path(std::string(kStoreFile) + ".corrupt-1700000000");
    EXPECT_NE(lines[0].text.find("kept as " + aside + ", using defaults"), std::string::npos) << lines[0].text;
    std::string kept;
    ASSERT_TRUE(engine::Files::Read(aside, kept));
    // The damaged bytes have to survive unchanged, since the file kept aside is now the only place
    // where they exist.
    EXPECT_EQ(kept, c.bytes);
    EXPECT_FALSE(Serializer::FileExistsAtPDP(kStoreFile));
    // Every round uses the same simulated time and so the same name; removing the file lets the
    // next round start without it.
    fs::remove(aside);
  }

  // A file too large to be a save is judged by its size, without being read.
  WriteRaw(kStoreFile, "x");
  // Grows the one-byte file to one byte over the limit without writing the contents out.
  fs::resize_file(Path(kStoreFile), kMaxSaveFileBytes + 1);
  EXPECT_EQ(Serializer::DeserializeFromPDP<StoreSaveData>(kStoreFile), StoreSaveData{});
  // at(0) throws if nothing was logged, where plain indexing would read past the end of an empty
  // list.
  EXPECT_NE(engine::Log::Take().at(0).text.find("more than a save may have"), std::string::npos);
}

TEST_F(SerializerTest, FileWithoutSomeFieldsKeepsTheirDefaultsWithAWarning) {
  WriteRaw(kStoreFile, "<StoreSaveData><selectedEnvironmentSkinId>10</selectedEnvironmentSkinId></StoreSaveData>");
  // The one field present is used and the other two keep their defaults. Unlike damage, this is a
  // warning that names the fields, in the order in which the record declares them.
  EXPECT_EQ(Serializer::DeserializeFromPDP<StoreSaveData>(kStoreFile, Serializer::Xml), (StoreSaveData{{}, 0, 10}));
  const std::vector<engine::LogLine> lines = engine::Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(lines[0].text, "[Serializer]: " + Path(kStoreFile) +
                               ": no value for unlockedProductsIds, selectedCharacterSkinId, using defaults for them");
  EXPECT_TRUE(Serializer::FileExistsAtPDP(kStoreFile)) << "a readable file stays where it is";
}

// A type outside the known ones must not lose data: both directions log and fall back to binary,
// so what was written can be read again.
TEST_F(SerializerTest, UnknownTypeLogsAndUsesBinary) {
  const auto unknown = static_cast<Serializer::SerializeType>(7);
  Serializer::SerializeToPDP(Sample(), kStoreFile, unknown);
  EXPECT_EQ(engine::Log::CountOf("Serialization type is not found."), 1u);
  std::string bytes;
  ASSERT_TRUE(engine::Files::Read(Path(kStoreFile), bytes));
  // Compares with the binary encoding itself, as a round trip would also pass if both directions
  // fell back to XML.
  EXPECT_EQ(bytes, EncodeBinaryGraph(ToRecord(Sample())));
  EXPECT_EQ(Serializer::DeserializeFromPDP<StoreSaveData>(kStoreFile, unknown), Sample());
  // The log was not emptied in between, so the count covers the save and the load.
  EXPECT_EQ(engine::Log::CountOf("Serialization type is not found."), 2u);
}

TEST_F(SerializerTest, FileAccessErrorsReachTheCaller) {
  // A regular file in the middle of a path makes the calls below it fail whatever the user's
  // permissions are, so these checks work for root too.
  WriteRaw("blocker", "a file where a directory should be");
  EXPECT_THROW(Serializer::BinarySerializeToPath(Sample(), Path("blocker/StoreData.dat")), FileAccessError);
  EXPECT_THROW(IOUtils::CreatePath(Path("blocker/sub")), FileAccessError);
  // Loading plain text has no default to fall back on, so here a missing file is an error, unlike
  // in the Deserialize calls.
  EXPECT_THROW(Serializer::LoadTextFileAtPath(Path("missing.txt")), FileAccessError);
  if (::geteuid() != 0) {  // root reads any file
    WriteRaw(kStoreFile, EncodeBinaryGraph(ToRecord(Sample())));
    fs::permissions(Path(kStoreFile), fs::perms::none);
    // An unreadable file is not treated as missing: a default record here could later be saved
    // over data that is still intact.
    EXPECT_THROW(Serializer::DeserializeFromPDP<StoreSaveData>(kStoreFile), FileAccessError);
  }
}

TEST_F(SerializerTest, PathAndResourceOperations) {
  // The separator is passed in, so the backslashes end up as two nested directories instead of one
  // odd name.
  IOUtils::CreatePath(dataDir + "\\nested\\deeper", '\\');
  const std::string dir = Path("nested/deeper");
  EXPECT_TRUE(fs::is_directory(dir));
  Serializer::SerializeToPath(Sample(), dir, "a.xml", Serializer::Xml);
  EXPECT_TRUE(Serializer::FileExistsAtPath(dir, "a.xml"));
  EXPECT_FALSE(Serializer::FileExistsAtPath(dataDir, "nested")) << "a directory is not a file";
  // The same file is read through the directory and name form and, below, through a full path, so
  // both have to build the same path.
  EXPECT_EQ(Serializer::DesirializeFromPath<StoreSaveData>(dir, "a.xml", Serializer::Xml), Sample());
  EXPECT_EQ(Serializer::XmlDeserializeFromPath<StoreSaveData>(dir + "/a.xml"), Sample());
  EXPECT_EQ(Serializer::LoadTextFileAtPath(dir + "/a.xml").rfind("<?xml version=\"1.0\"?>\n<StoreSaveData", 0), 0u);
  Serializer::DeleteFileAtPath(dir, "a.xml");
  EXPECT_FALSE(Serializer::FileExistsAtPath(dir + "/a.xml"));
  EXPECT_EQ(Serializer::BinaryDeserializeFromPath<StoreSaveData>(dir + "/b.dat", false), StoreSaveData{});
  EXPECT_TRUE(engine::Log::Take().empty());

  // Three bytes of UTF-8 byte order mark come before the text and must not appear in the result.
  WriteRaw("bom.txt", "\xEF\xBB\xBFsk\xC3\xAD");
  EXPECT_EQ(Serializer::LoadTextFileAtPath(Path("bom.txt")), "sk\xC3\xAD");
  // The length 8 is given because the text contains zero bytes, at which a plain literal would
  // end. FF FE marks UTF-16 with the low byte first, so ED 00 is U+00ED, which is C3 AD in UTF-8.
  WriteRaw("utf16.txt", std::string("\xFF\xFEs\0k\0\xED\0", 8));
  EXPECT_EQ(Serializer::LoadTextFileAtPath(Path("utf16.txt")), "sk\xC3\xAD");

  // Points the assets folder into the test's own directory, so the Resources calls write there.
  engine::Application::SetDataAssetsPath(Path("assets"));
  Serializer::SerializeToResources(Sample(), "Store");
  Serializer::SerializeToResources(StoreSaveData{{1}, 1, 1}, "StoreXml", Serializer::Xml);
  // Callers give the name without an extension; the format adds it, .bytes for binary and .xml for
  // XML.
  EXPECT_TRUE(fs::exists(Path("assets/Resources/Store.bytes")));
  EXPECT_TRUE(fs::exists(Path("assets/Resources/StoreXml.xml")));
  EXPECT_TRUE(Serializer::FileExistsAtResources("Store"));
  EXPECT_EQ(Serializer::DeserializeFromResourses<StoreSaveData>("Store"), Sample());
  EXPECT_EQ(Serializer::XmlDeserializeFromResourses<StoreSaveData>("StoreXml"), (StoreSaveData{{1}, 1, 1}));
  // Deleting takes the full file name with its extension, unlike the other Resources calls.
  Serializer::DeleteFileResourses("Store.bytes");
  EXPECT_FALSE(Serializer::FileExistsAtResources("Store"));
  // Also empties the log, so the two messages below can only come from the reads that follow.
  // Their records are ignored because only the messages matter here.
  EXPECT_TRUE(engine::Log::Take().empty());
  Serializer::BinaryDeserializeFromResourses<StoreSaveData>("Store");
  Serializer::XmlDeserializeFromResourses<StoreSaveData>("Gone");
  EXPECT_TRUE(engine::Log::Contains(
      "File : \"Store\" does not exist at Resources folder. Maybe file located at subsidiary folder."));
  EXPECT_TRUE(engine::Log::Contains("File : \"Gone\" does not exist at Resources folder. Maybe file located at subsidiary "
                                    "folder or there is extention in the end of file name."));
}

TEST_F(SerializerTest, PrintHelpLogsOneLine) {
  Serializer::PrintHelp();
  const std::vector<engine::LogLine> lines = engine::Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("kSaveTypeName"), std::string::npos);
}

TEST_F(SerializerTest, EncryptionRoundTripsAndRefusesWrongInput) {
  const std::string clear = "coins=250 \xC3\xA9\xF0\x9F\x9A\x97";
  const std::string cipher = Serializer::Encrypt(clear, "key");
  // The same text under another key has to give another result, which shows that the key takes
  // part.
  EXPECT_NE(cipher, Serializer::Encrypt(clear, "other key"));
  // Base64 with padding comes in groups of four characters.
  EXPECT_EQ(cipher.size() % 4, 0u);
  EXPECT_EQ(Serializer::Decrypt(cipher, "key"), clear);
  std::string spaced = cipher;
  // A '+' in Base64 turns into a space when the text passes through URL form decoding; Decrypt has
  // to undo that.
  for (char& c : spaced)
    if (c == '+') c = ' ';
  EXPECT_EQ(Serializer::Decrypt(spaced, "key"), clear) << "spaces read as '+'";
  // An empty text is a valid result and differs from nullopt, which stands for failure.
  EXPECT_EQ(Serializer::Decrypt(Serializer::Encrypt("", "k"), "k"), "");
  EXPECT_TRUE(engine::Log::Take().empty());

  // '!' is not in the Base64 alphabet, so this fails before the key is used.
  EXPECT_EQ(Serializer::Decrypt("not base64!", "key"), std::nullopt);
  EXPECT_TRUE(engine::Log::Contains("[Serializer]: Decrypt: the text is not Base64"));
  // This text is valid Base64 and gets as far as the decryption, so it has to fail with a message
  // of its own.
  EXPECT_EQ(Serializer::Decrypt(Serializer::Encrypt("long enough text", "key"), "wrong"), std::nullopt);
  EXPECT_TRUE(engine::Log::Contains("[Serializer]: Decrypt: the text does not decrypt with this key"));
}

}  // namespace
}  // namespace Korvane
