// The XML form: the serialiser's exact text, round trips, what its reader accepts, and
// damaged or hostile documents.
#include <gtest/gtest.h>

#include "framework/save/save_test_support.h"
#include "framework/save/xml_record.h"
#include "meta/store_save_data.h"

namespace Korvane {
namespace {

using Tests::SaveProbe;
using UI::StoreSaveData;

// The tests turn a save struct into a record with ToRecord, encode it, and compare the text
// literally or decode it again. Decoding needs the schema of the expected type and gives a
// DecodeResult, which carries either a record with its missing fields or an error with its
// position. The exact-text and round-trip tests start from structs, the reader and rejection tests
// from documents written out here. The cases share constants and two small helpers but no state,
// so their order does not matter.
constexpr const char* kHead = "<?xml version=\"1.0\"?>\n";
constexpr const char* kNamespaces =
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// T is used for its schema alone. A failure stays in the returned result, so the rejection tests
// can look at ok, error and position.
template <class T>
DecodeResult Decode(std::string_view bytes) {
  return DecodeXmlRecord(bytes, SchemaOf<T>());
}

// For documents that are expected to decode: it goes straight from bytes to a T, which can be
// compared with the struct that was written.
template <class T>
T DecodeOk(std::string_view bytes) {
  return Tests::Decoded<T>(Decode<T>(bytes));
}

TEST(XmlRecord, WritesWhatTheXmlSerializerWrites) {
  StoreSaveData store;
  store.unlockedProductsIds = {0, 9};
  store.selectedEnvironmentSkinId = 9;
  // The comparison is byte for byte: two spaces per level, items named after their element type,
  // zero fields written out, and no line break after the closing root tag.
  EXPECT_EQ(EncodeXmlRecord(ToRecord(store)), std::string(kHead) + "<StoreSaveData" + kNamespaces +
                                                   ">\n"
                                                   "  <unlockedProductsIds>\n"
                                                   "    <int>0</int>\n"
                                                   "    <int>9</int>\n"
                                                   "  </unlockedProductsIds>\n"
                                                   "  <selectedCharacterSkinId>0</selectedCharacterSkinId>\n"
                                                   "  <selectedEnvironmentSkinId>9</selectedEnvironmentSkinId>\n"
                                                   "</StoreSaveData>");

  SaveProbe probe;
  probe.flag = true;
  probe.big = -5;
  probe.longs = {7};
  // The space before b ends the hex escape; without it the compiler would take the b as a further
  // digit of \x1F.
  probe.other = "a<&>\"'\r\n\t\x01\x1F b";
  // Quotes stay as they are in element text, while a carriage return becomes &#xD; because an XML
  // reader turns a raw one into a line feed. Empty strings and empty lists still get an element,
  // so a reader can tell them from absent fields.
  EXPECT_EQ(EncodeXmlRecord(ToRecord(probe)), std::string(kHead) + "<SaveProbe" + kNamespaces +
                                                   ">\n"
                                                   "  <flag>true</flag>\n"
                                                   "  <big>-5</big>\n"
                                                   "  <text />\n"
                                                   "  <longs>\n"
                                                   "    <long>7</long>\n"
                                                   "  </longs>\n"
                                                   "  <other>a&lt;&amp;&gt;\"'&#xD;\n\t&#x1;&#x1F; b</other>\n"
                                                   "  <small>0</small>\n"
                                                   "  <counts />\n"
                                                   "  <moreLongs />\n"
                                                   "</SaveProbe>");
}

TEST(XmlRecord, RoundTripsEveryFieldKind) {
  SaveProbe full;
  full.flag = true;
  full.big = INT64_MIN;
  // Two- and four-byte UTF-8, a CDATA end marker, a literal "&amp;" that must not come back as
  // "&", and a trailing space that must not be trimmed.
  full.text = "caf\xC3\xA9 \xF0\x9F\x9A\x97 ]]> &amp; \t x ";
  full.longs = {INT64_MAX, -1};
  // The length is given because the string holds zero bytes: the six written characters plus the
  // literal's own terminator make 7. Without it the string would stop after the fifth.
  full.other = std::string("\x01\x02\r\n\r\0", 7);
  full.small = INT32_MIN;
  full.counts = {1, 2, 3};
  // The default probe covers the empty forms, the full one the extreme numbers and awkward text.
  for (const SaveProbe& probe : {SaveProbe{}, full}) {
    const DecodeResult result = Decode<SaveProbe>(EncodeXmlRecord(ToRecord(probe)));
    // Fields at their default are written too, so even the empty probe leaves nothing missing.
    EXPECT_TRUE(result.missing.empty());
    EXPECT_EQ(DecodeOk<SaveProbe>(EncodeXmlRecord(ToRecord(probe))), probe);
  }
  StoreSaveData store{{3, 1, 2}, 3, 10};
  EXPECT_EQ(DecodeOk<StoreSaveData>(EncodeXmlRecord(ToRecord(store))), store);
}

// What the serialiser's reader takes besides its own output.
TEST(XmlRecord, ReadsWhatTheSerializerReads) {
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<!-- saved by hand -->\r\n"
      "<SaveProbe xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
      "  <small> +12 </small>\r\n"
      "  <unknown a='1'><deeper>x</deeper></unknown>\r\n"
      "  <text>one\r\ntwo&#xD;&#233;<![CDATA[<raw> & ]]></text>\r\n"
      "  <flag>1</flag>\r\n"
      "  <longs><long>1</long><!-- c --><other>9</other><long>\n-2\n</long></longs>\r\n"
      "  <small>99</small>\r\n"
      "  <counts xsi:nil=\"true\" />\r\n"
      "</SaveProbe>\r\n"
      "<?trailing pi?>\r\n";
  const DecodeResult result = Decode<SaveProbe>(text);
  ASSERT_TRUE(result.ok) << result.position << ": " << result.error;
  // A field counts as missing when no element names it. The nil counts element is present, so
  // counts is not listed here although it ends up empty.
  EXPECT_EQ(result.missing, (std::vector<std::string>{"big", "other", "moreLongs"}));
  SaveProbe probe;
  // The record is taken from a temporary copy, since result is const.
  FromRecord(DecodeResult(result).record, probe);
  EXPECT_EQ(probe.small, 12) << "the first element of a name counts";
  // The raw CR LF is read as one line feed, while &#xD; keeps its carriage return. &#233; becomes
  // the UTF-8 bytes C3 A9, and the CDATA text is taken as it stands.
  EXPECT_EQ(probe.text, "one\ntwo\r\xC3\xA9<raw> & ");
  EXPECT_TRUE(probe.flag);
  // The comment and the <other> item are skipped, and the line breaks around -2 are ignored.
  EXPECT_EQ(probe.longs, (std::vector<std::int64_t>{1, -2}));
  EXPECT_TRUE(probe.counts.empty());
}

TEST(XmlRecord, RejectsDamagedAndHostileDocuments) {
  const std::string root = std::string(kHead) + "<StoreSaveData>";
  std::string deep = root + "<unlockedProductsIds>";
  // These tags are never closed either, so the depth limit has to stop the reader before it
  // reaches the end of the input.
  for (int i = 0; i < 100; ++i) deep += "<a>";
  struct Case {
    const char* name;
    std::string text;
    const char* error;
    const char* position;
  };
  // Columns follow from tag lengths. In "bad item" the list tag takes 21 columns from 16 and the
  // first item 12 more, so the failing item starts at 16 + 21 + 12 = 49. A bad number is reported
  // at the start of its element, not at its text.
  const std::vector<Case> cases = {
      {"empty", "", "holds no element", "line 1, column 1"},
      {"binary", std::string("\x00\x01\x00\x00\x00", 5), "expected '<'", "line 1, column 1"},
      {"utf-16", "\xFF\xFE<\0S\0", "UTF-16", "line 1, column 1"},
      {"doctype", std::string(kHead) + "<!DOCTYPE lol [<!ENTITY a \"aaaa\">]><StoreSaveData>&a;</StoreSaveData>",
       "document type declarations", "line 2, column 1"},
      {"other root", std::string(kHead) + "<SaveProbe />", "root element is <SaveProbe>, expected <StoreSaveData>",
       "line 2, column 1"},
      {"unclosed", root + "<selectedCharacterSkinId>1</selectedCharacterSkinId>", "<StoreSaveData> is not closed",
       "line 2, column 16"},
      {"mismatched", root + "\n<selectedCharacterSkinId>1</selected></StoreSaveData>",
       "</selected> closes <selectedCharacterSkinId>", "line 3, column 27"},
      {"not a number", root + "<selectedCharacterSkinId>one</selectedCharacterSkinId></StoreSaveData>",
       "\"one\" is not an Int32", "line 2, column 16"},
      {"overflow", root + "<selectedCharacterSkinId>2147483648</selectedCharacterSkinId></StoreSaveData>",
       "is not an Int32", "line 2, column 16"},
      {"empty number", root + "<selectedCharacterSkinId /></StoreSaveData>", "is not an Int32", "line 2, column 16"},
      {"bad item", root + "<unlockedProductsIds><int>4</int><int>x</int></unlockedProductsIds></StoreSaveData>",
       "\"x\" is not an Int32", "line 2, column 49"},
      {"elements in a number", root + "<selectedCharacterSkinId><b>1</b></selectedCharacterSkinId></StoreSaveData>",
       "holds the element <b>", "line 2, column 41"},
      {"unknown entity", root + "<selectedCharacterSkinId>&nbsp;</selectedCharacterSkinId></StoreSaveData>",
       "unknown entity &nbsp;", "line 2, column 41"},
      {"bad reference", root + "&#xD800;</StoreSaveData>", "bad character reference", "line 2, column 16"},
      {"attribute", root + "<a b=c/></StoreSaveData>", "quoted attribute value", "line 2, column 21"},
      {"deep", deep, "nested deeper than 64", "line 2, column "},
      {"after root", root + "</StoreSaveData><StoreSaveData/>", "content after the root element", "line 2, column 32"},
      {"comment", root + "<!-- never closed", "unterminated comment", "line 2, column 16"},
  };
  for (const Case& c : cases) {
    const DecodeResult result = Decode<StoreSaveData>(c.text);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
    // rfind from index 0 can match at the start alone, so this is a prefix test. It lets the
    // "deep" case leave its column open.
    EXPECT_EQ(result.position.rfind(c.position, 0), 0u) << c.name << ": " << result.position;
  }
}

TEST(XmlRecord, EveryTruncationFailsCleanly) {
  SaveProbe probe;
  // The ampersand is written as an entity, so some of the cuts fall inside a reference.
  probe.text = "a&b";
  probe.longs = {1, 2};
  const std::string text = EncodeXmlRecord(ToRecord(probe));
  // The longest prefix lacks just the final '>'. This relies on the encoder ending there: with a
  // trailing line break, the last prefix would be a complete document and decode.
  for (std::size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(Decode<SaveProbe>(text.substr(0, n)).ok) << n;
}

}  // namespace
}  // namespace Korvane
