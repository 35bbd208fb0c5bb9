// Writes and reads the XML form of a saved record.
#include "framework/save/xml_record.h"

#include <charconv>
#include <limits>

#include "framework/save/text_encoding.h"

namespace Korvane {
namespace {

// Turns a record into indented XML and reads such XML back against a schema. EncodeXmlRecord
// writes the fields in record order, while DecodeXmlRecord runs a Parser over the text once, from
// front to back. Its position in the input is shared by the parsing methods, and each one leaves
// it just past what it consumed. Elements are matched to schema fields by name, so their order is
// free; unknown ones are skipped and absent ones keep a default and are reported as missing. The
// first error throws a Failure, which DecodeXmlRecord turns into a message with line and column.
bool IsList(FieldKind kind) { return kind == FieldKind::Int32List || kind == FieldKind::Int64List; }
// Answers "long" for every kind but Int32List, so ask IsList first. The names must match those
// EncodeXmlRecord passes to AppendList, or the reader would skip the items as unknown elements.
const char* ItemName(FieldKind kind) { return kind == FieldKind::Int32List ? "int" : "long"; }

// Text content as the serialiser escapes it: markup characters as entities, control
// characters other than tab and line feed as hexadecimal references. The serialiser
// writes a carriage return as it is, which every XML reader (its own too) turns into a
// line feed; written as a reference it survives the round trip.
void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    // Where char is signed, bytes of 0x80 and up would be negative and pass for control
    // characters. As unsigned values they fall through to the last branch, which keeps UTF-8
    // sequences whole.
    const auto u = static_cast<unsigned char>(c);
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (u < 0x20 && c != '\t' && c != '\n') {
      out += "&#x";
      // The leading zero is dropped: a carriage return (0x0D) becomes &#xD; while 0x1F becomes
      // &#x1F;.
      if (u >= 0x10) out += kHex[u >> 4];
      out += kHex[u & 0xF];
      out += ';';
    } else {
      out += c;
    }
  }
}

// Puts each number in its own element on its own line, two spaces deeper than the list. An empty
// list is still written, as a self-closing element, so the reader counts the field as present
// rather than missing.
template <class Items>
void AppendList(std::string& out, const std::string& name, const Items& items, const char* item) {
  if (items.empty()) {
    out += "\n  <" + name + " />";
    return;
  }
  out += "\n  <" + name + ">";
  for (const auto v : items) out += "\n    <" + std::string(item) + ">" + std::to_string(v) + "</" + item + ">";
  out += "\n  </" + name + ">";
}

}  // namespace

// Field names and the root name go out unescaped, so they must already be valid element names. The
// result has no line break after the last tag.
std::string EncodeXmlRecord(const Record& record) {
  const std::string root(ShortTypeName(record.typeName));
  std::string out = "<?xml version=\"1.0\"?>\n<" + root +
                    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
  if (record.fields.empty()) return out + " />";
  out += ">";
  for (const RecordField& field : record.fields) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::vector<std::int32_t>>) {
            AppendList(out, field.name, v, "int");
          } else if constexpr (std::is_same_v<V, std::vector<std::int64_t>>) {
            AppendList(out, field.name, v, "long");
          } else if constexpr (std::is_same_v<V, std::string>) {
            if (v.empty()) {
              out += "\n  <" + field.name + " />";
            } else {
              out += "\n  <" + field.name + ">";
              AppendEscaped(out, v);
              out += "</" + field.name + ">";
            }
          } else {
            std::string value;
            // std::to_string would turn a bool into 1 or 0, so it needs its own branch to come out
            // as a word. The reader accepts both spellings.
            if constexpr (std::is_same_v<V, bool>) value = v ? "true" : "false";
            else value = std::to_string(v);
            out += "\n  <" + field.name + ">" + value + "</" + field.name + ">";
          }
        },
        field.value);
  }
  return out + "\n</" + root + ">";
}

namespace {

// Carries a byte offset into the input, not a line number; the line is worked out only once an
// error has been caught.
struct Failure {
  std::size_t at;
  std::string what;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Names are delimited, not validated: any run of other characters passes as a name, prefix and
// colon included.
bool EndsName(char c) {
  return IsSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' || c == '&';
}

// A streaming reader: it walks the document once and keeps only the texts of the
// fields the schema names, so its memory is the size of those texts.
class Parser {
 public:
  // Holds a view of the text without copying it, and the names it hands round are views into the
  // same text, so the caller's buffer must outlive the parser.
  explicit Parser(std::string_view in) : in_(in) {}

  Record Parse(const RecordSchema& schema, std::vector<std::string>& missing) {
    // Checked before any parsing, so an oversized input costs neither time nor memory here.
    if (in_.size() > kMaxSaveFileBytes)
      Fail(0, "the file is " + std::to_string(in_.size()) + " bytes, more than a save may have (" +
                  std::to_string(kMaxSaveFileBytes) + ")");
    // A UTF-8 byte-order mark is stepped over because the text after it must start with markup or
    // whitespace. The UTF-16 marks are refused here, giving a clear message instead of a puzzling
    // syntax error.
    if (Starts("\xEF\xBB\xBF")) pos_ = 3;
    else if (Starts("\xFE\xFF") || Starts("\xFF\xFE")) Fail(0, "UTF-16 text is not supported");
    SkipMisc();
    if (pos_ == in_.size()) Fail(pos_, "the file holds no element");
    // With no document type there are no entity declarations, which is why Reference needs to know
    // just the five predefined names.
    if (Starts("<!DOCTYPE")) Fail(pos_, "document type declarations are not accepted");
    const std::size_t rootAt = pos_;
    bool empty = false;
    const std::string_view root = StartTag(empty);
    const std::string_view expected = ShortTypeName(schema.typeName);
    if (root != expected) Fail(rootAt, "the root element is <" + std::string(root) + ">, expected <" + std::string(expected) + ">");

    Record record{schema.typeName, {}};
    std::vector<bool> seen(schema.fields.size(), false);
    // Every field gets its default first and in schema order, so one index i serves schema.fields,
    // record.fields and seen alike.
    for (const SchemaField& field : schema.fields) record.fields.push_back({field.name, DefaultFieldValue(field.kind)});
    if (!empty) {
      Content(root, 1, [&](std::string_view name, std::size_t at, bool childEmpty) {
        for (std::size_t i = 0; i < schema.fields.size(); ++i) {
          // The first element of a name fills the field. A repeated one finds it already seen,
          // matches nothing else and is skipped, so it cannot overwrite the value.
          if (seen[i] || schema.fields[i].name != name) continue;
          seen[i] = true;
          record.fields[i].value = Field(schema.fields[i], name, at, childEmpty);
          return;
        }
        if (!childEmpty) Skip(name, 2);
      });
    }
    SkipMisc();
    if (pos_ != in_.size()) Fail(pos_, "content after the root element");
    // Runs after the last check that can throw a Failure, so a malformed text never reports
    // missing fields.
    for (std::size_t i = 0; i < schema.fields.size(); ++i)
      if (!seen[i]) missing.push_back(schema.fields[i].name);
    return record;
  }

  std::string Where(std::size_t at) const {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < in_.size(); ++i) {
      if (in_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }

 private:
  [[noreturn]] void Fail(std::size_t at, std::string what) { throw Failure{at, std::move(what)}; }

  // Near the end substr returns a shorter view, which compares unequal, so callers need no length
  // check of their own.
  bool Starts(std::string_view s) const { return in_.substr(pos_, s.size()) == s; }
  void Expect(std::string_view s, const char* what) {
    if (!Starts(s)) Fail(pos_, "expected " + std::string(what));
    pos_ += s.size();
  }
  void SkipSpace() {
    while (pos_ < in_.size() && IsSpace(in_[pos_])) ++pos_;
  }
  // `at` is where the construct began; an unterminated one is reported there and not at the end of
  // the text.
  void SkipPast(std::string_view end, std::size_t at, const char* what) {
    const std::size_t found = in_.find(end, pos_);
    if (found == std::string_view::npos) Fail(at, "unterminated " + std::string(what));
    pos_ = found + end.size();
  }
  // Whitespace, comments and processing instructions (the XML declaration among them).
  void SkipMisc() {
    for (;;) {
      SkipSpace();
      if (Starts("<?")) SkipPast("?>", pos_, "processing instruction");
      else if (Starts("<!--")) SkipPast("-->", pos_, "comment");
      else return;
    }
  }

  std::string_view Name() {
    const std::size_t start = pos_;
    while (pos_ < in_.size() && !EndsName(in_[pos_])) ++pos_;
    if (pos_ == start) Fail(start, "expected a name");
    return in_.substr(start, pos_ - start);
  }

  // At '<' of a start tag: reads name and attributes (checked, then ignored).
  std::string_view StartTag(bool& empty) {
    Expect("<", "'<'");
    const std::string_view name = Name();
    for (;;) {
      SkipSpace();
      // Self-closing is tested before the plain end. A slash without '>' after it matches neither
      // and fails in Name below, since a slash cannot begin a name.
      if (Starts("/>")) {
        pos_ += 2;
        empty = true;
        return name;
      }
      if (Starts(">")) {
        ++pos_;
        empty = false;
        return name;
      }
      if (pos_ == in_.size()) Fail(pos_, "the file ends inside the tag <" + std::string(name) + ">");
      Name();
      SkipSpace();
      Expect("=", "'=' after an attribute name");
      SkipSpace();
      if (pos_ == in_.size() || (in_[pos_] != '"' && in_[pos_] != '\'')) Fail(pos_, "expected a quoted attribute value");
      const char quote = in_[pos_++];
      std::string ignored;
      while (pos_ < in_.size() && in_[pos_] != quote) {
        if (in_[pos_] == '<') Fail(pos_, "'<' in an attribute value");
        // The decoded value is thrown away, but going through Reference still rejects a malformed
        // reference inside an attribute.
        if (in_[pos_] == '&') Reference(ignored);
        else ++pos_;
      }
      if (pos_ == in_.size()) Fail(pos_, "unterminated attribute value");
      ++pos_;
    }
  }

  // `name` is the element being closed, so crossed tags are caught here: closing b while a is open
  // fails at the start of the end tag.
  void EndTag(std::string_view name) {
    const std::size_t at = pos_;
    Expect("</", "an end tag");
    const std::string_view closing = Name();
    SkipSpace();
    Expect(">", "'>'");
    if (closing != name) Fail(at, "</" + std::string(closing) + "> closes <" + std::string(name) + ">");
  }

  // At '&': appends the character it stands for.
  void Reference(std::string& out) {
    const std::size_t at = pos_++;
    const std::size_t semi = in_.find(';', pos_);
    // Ten characters are enough for the longest code point in hexadecimal, #x10FFFF, which takes
    // eight. The limit keeps a bare '&' from swallowing text up to some distant semicolon.
    if (semi == std::string_view::npos || semi - pos_ > 10) Fail(at, "unterminated character reference");
    const std::string_view body = in_.substr(pos_, semi - pos_);
    pos_ = semi + 1;
    if (body == "lt") out += '<';
    else if (body == "gt") out += '>';
    else if (body == "amp") out += '&';
    else if (body == "quot") out += '"';
    else if (body == "apos") out += '\'';
    else if (body.size() > 1 && body[0] == '#') {
      const bool hex = body[1] == 'x';
      const std::string_view digits = body.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
      // from_chars stops at the first character it cannot use, so the end check is what refuses
      // "12z". Surrogates and values past 0x10FFFF are stopped here because AppendUtf8 would
      // encode them as they are.
      if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || cp > 0x10FFFF ||
          (cp >= 0xD800 && cp <= 0xDFFF))
        Fail(at, "bad character reference &" + std::string(body) + ";");
      AppendUtf8(out, cp);
    } else {
      Fail(at, "unknown entity &" + std::string(body) + ";");
    }
  }

  // Reads the content of element `name` up to and including its end tag. Text goes to
  // `text` (line ends normalised) when given; each child start tag goes to `child`,
  // which must consume the child's content when it is not empty.
  template <class Child>
  void Content(std::string_view name, int depth, Child&& child, std::string* text = nullptr) {
    const std::size_t start = pos_;
    // Skip recurses through this method once per level, so this limit also bounds the call stack.
    // The root's content is depth 1, and a depth equal to the limit is still accepted.
    if (depth > kMaxSaveNesting) Fail(start, "elements nested deeper than " + std::to_string(kMaxSaveNesting));
    for (;;) {
      if (pos_ == in_.size()) Fail(start, "<" + std::string(name) + "> is not closed");
      const char c = in_[pos_];
      if (c == '<') {
        if (Starts("</")) {
          EndTag(name);
          return;
        }
        // Comments and CDATA sections also begin with "<!", so both must be tested before the
        // branch that refuses declarations.
        if (Starts("<!--")) {
          SkipPast("-->", pos_, "comment");
        } else if (Starts("<![CDATA[")) {
          const std::size_t at = pos_;
          pos_ += 9;
          const std::size_t end = in_.find("]]>", pos_);
          if (end == std::string_view::npos) Fail(at, "unterminated CDATA section");
          if (text != nullptr) AppendText(*text, in_.substr(pos_, end - pos_));
          pos_ = end + 3;
        } else if (Starts("<?")) {
          SkipPast("?>", pos_, "processing instruction");
        } else if (Starts("<!")) {
          Fail(pos_, "declarations are not accepted inside elements");
        } else {
          const std::size_t at = pos_;
          bool empty = false;
          const std::string_view childName = StartTag(empty);
          // An empty child has no end tag left to read. For any other, the callback must move past
          // the end tag, or the loop would take it for this element's own and fail on the name.
          child(childName, at, empty);
        }
      } else if (c == '&') {
        std::string decoded;
        Reference(decoded);
        // Added without AppendText, so a carriage return written as a reference stays one; only
        // those standing raw in the text become line feeds.
        if (text != nullptr) *text += decoded;
      } else {
        // The current character is neither '<' nor '&', so the run holds at least one character
        // and the loop always advances.
        const std::size_t end = in_.find_first_of("<&", pos_);
        const std::size_t stop = end == std::string_view::npos ? in_.size() : end;
        if (text != nullptr) AppendText(*text, in_.substr(pos_, stop - pos_));
        pos_ = stop;
      }
    }
  }

  // XML line-end handling: CRLF and a lone CR read as LF.
  static void AppendText(std::string& out, std::string_view raw) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\r') {
        out += '\n';
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      } else {
        out += raw[i];
      }
    }
  }

  // Walks an unwanted subtree instead of searching for its end tag, so nested elements of the same
  // name pair up properly and malformed content is still reported.
  void Skip(std::string_view name, int depth) {
    Content(name, depth, [&](std::string_view child, std::size_t, bool empty) {
      if (!empty) Skip(child, depth + 1);
    });
  }

  // Collects text, CDATA and references into one string, joined across any comments between them.
  // A self-closing element returns before Content, which would otherwise read on into the parent.
  // A child element is an error.
  std::string SimpleText(std::string_view name, int depth, bool empty) {
    std::string text;
    if (empty) return text;
    Content(
        name, depth,
        [&](std::string_view child, std::size_t at, bool) {
          Fail(at, "<" + std::string(name) + "> holds the element <" + std::string(child) + ">, expected text");
        },
        &text);
    return text;
  }

  template <class Int>
  Int ParseInt(const std::string& text, std::size_t at, const std::string& field, const char* type) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    if (b < e && text[b] == '+') ++b;  // from_chars takes '-' only
    Int value{};
    const auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // An empty or blank text, trailing characters and a number outside the type's range all fail,
    // so 3000000000 is refused as an Int32. At most 40 bytes of the text are quoted.
    if (b == e || ec != std::errc() || end != text.data() + e)
      Fail(at, "field " + field + ": \"" + text.substr(0, 40) + "\" is not an " + type);
    return value;
  }

  // Converts one element by the schema's kind and leaves the position after its end tag. A
  // self-closing element gives an empty list or string but is an error for numbers and Booleans,
  // which need text.
  FieldValue Field(const SchemaField& field, std::string_view name, std::size_t at, bool empty) {
    if (IsList(field.kind)) {
      std::vector<std::int64_t> items;
      if (!empty) {
        Content(name, 2, [&](std::string_view child, std::size_t childAt, bool childEmpty) {
          // Foreign elements in a list are passed over, and so is loose text, as no text target is
          // given. An item with the right name but a bad number fails the whole read.
          if (child != ItemName(field.kind)) {
            if (!childEmpty) Skip(child, 3);
            return;
          }
          const std::string text = SimpleText(child, 3, childEmpty);
          if (field.kind == FieldKind::Int32List) items.push_back(ParseInt<std::int32_t>(text, childAt, field.name, "Int32"));
          else items.push_back(ParseInt<std::int64_t>(text, childAt, field.name, "Int64"));
        });
      }
      if (field.kind == FieldKind::Int64List) return items;
      // Nothing is lost in narrowing: each item of an Int32List was already parsed as an Int32.
      return std::vector<std::int32_t>(items.begin(), items.end());
    }
    std::string text = SimpleText(name, 2, empty);
    switch (field.kind) {
      case FieldKind::Boolean: {
        std::size_t b = 0, e = text.size();
        while (b < e && IsSpace(text[b])) ++b;
        while (e > b && IsSpace(text[e - 1])) --e;
        const std::string_view t = std::string_view(text).substr(b, e - b);
        if (t == "true" || t == "1") return true;
        if (t == "false" || t == "0") return false;
        Fail(at, "field " + field.name + ": \"" + text.substr(0, 40) + "\" is not a Boolean");
      }
      case FieldKind::Int32: return ParseInt<std::int32_t>(text, at, field.name, "Int32");
      case FieldKind::Int64: return ParseInt<std::int64_t>(text, at, field.name, "Int64");
      // Strings come back untrimmed, since their outer whitespace is part of the value.
      default: return text;
    }
  }

  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace

// Reports malformed text through the result rather than by throwing. The record is assigned only
// after Parse returns, so a failed read leaves no half-filled record in it.
DecodeResult DecodeXmlRecord(std::string_view text, const RecordSchema& schema) {
  DecodeResult result;
  // Declared outside the try block so that the handler can still ask it for the line and column.
  Parser parser(text);
  try {
    result.record = parser.Parse(schema, result.missing);
    result.ok = true;
  } catch (const Failure& failure) {
    result.position = parser.Where(failure.at);
    result.error = failure.what;
  } catch (const std::bad_alloc&) {
    // Running out of memory has no offset of its own, so the position names the start of the text.
    result.position = "line 1, column 1";
    result.error = "out of memory while reading";
  }
  return result;
}

}  // namespace Korvane
