// Serializer: file handling around the two record encodings.
#include "framework/save/serializer.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "framework/save/binary_graph.h"
#include "framework/save/text_encoding.h"
#include "framework/save/xml_record.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/player_file.h"

namespace Korvane {
namespace {

// A regular file (a directory of that name does not count, as for .NET's File.Exists).
bool IsFile(const std::string& path, long long* size = nullptr) {
  // Any stat failure counts as "no file", not just a missing name, and *size is left untouched
  // whenever the answer is false. stat follows symbolic links, so a link to a regular file passes.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (size != nullptr) *size = static_cast<long long>(st.st_size);
  return true;
}

std::string ResourcesDirectory() { return engine::Application::dataAssetsPath() + "/Resources/"; }

// Extensions a packaged resource may have, the format's own first.
std::vector<std::string> ResourceExtensions(Serializer::SerializeType type) {
  // The order matters: ResourcePathForRead takes the first extension that exists and falls back to
  // the front one, which has to stay the extension ResourcePathForWrite uses.
  if (type == Serializer::Xml) return {".xml", ".bytes", ".txt"};
  return {".bytes", ".xml", ".txt"};
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  // The separator goes in only once something is in the output, so "a" and "b" give "a, b" and an
  // empty list gives an empty string.
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

std::string Serializer::persistentDataPath() { return engine::Application::persistentDataPath() + "/"; }

bool Serializer::FileExistsAtPDP(const std::string& fileName) {
  // Looks at the main file only. When just the backup is left this returns false, although a read
  // could still return the backup's record.
  return IsFile(engine::Application::persistentDataPath() + "/" + fileName);
}

void Serializer::DeleteFileAtPDP(const std::string& fileName) {
  // The backup goes too, or the next read would bring the file back.
  DeleteFileAtPath(persistentDataPath() + fileName);
  // Either removal can throw. If the first one does, this line is not reached and the backup
  // stays.
  DeleteFileAtPath(engine::Files::BackupPath(persistentDataPath() + fileName));
}

bool Serializer::FileExistsAtPath(const std::string& absolutePath) { return IsFile(absolutePath); }

bool Serializer::FileExistsAtPath(const std::string& directoryPath, const std::string& fileName) {
  return IsFile(directoryPath + "/" + fileName);
}

void Serializer::DeleteFileAtPath(const std::string& absolutePath) {
  // A directory or other non-regular file under this name is also left alone without an error.
  if (!IsFile(absolutePath)) return;  // deleting a missing file is not an error
  if (!engine::Files::Remove(absolutePath))
    throw FileAccessError("cannot delete " + absolutePath + ": " + std::strerror(errno));
}

void Serializer::DeleteFileAtPath(const std::string& directoryPath, const std::string& fileName) {
  DeleteFileAtPath(directoryPath + "/" + fileName);
}

std::string Serializer::LoadTextFileAtPath(const std::string& absolutePath) {
  std::string text, error;
  if (!engine::Files::Read(absolutePath, text, &error)) throw FileAccessError(error);
  // substr clamps to the text's length, so an empty or one-byte file passes these checks without
  // throwing. The UTF-8 mark is three bytes and the UTF-16 marks two; the flag passed on is false
  // for FF FE (little-endian) and true for FE FF (big-endian). Text without a mark is returned
  // unchanged.
  const std::string_view view(text);
  if (view.substr(0, 3) == "\xEF\xBB\xBF") return text.substr(3);
  if (view.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(view.substr(2), false);
  if (view.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(view.substr(2), true);
  return text;
}

bool Serializer::FileExistsAtResources(const std::string& fileName) {
  // Both formats list the same three extensions in different orders, so asking for the Binary list
  // covers XML resources too.
  for (const std::string& extension : ResourceExtensions(Binary))
    if (IsFile(ResourcesDirectory() + fileName + extension)) return true;
  return false;
}

// No extension is added here, unlike the lookups by name, so fileName must carry its own, as in
// "shop.bytes". A name that matches no file does nothing.
void Serializer::DeleteFileResourses(const std::string& fileName) { DeleteFileAtPath(ResourcesDirectory() + fileName); }

void Serializer::PrintHelp() {
  engine::Log::Info(
      "[Serializer]: A saved record is a struct that names its .NET type and lists its fields. Give it "
      "static constexpr const char* kSaveTypeName (the full type name, e.g. \"Korvane.UI.StoreSaveData\") and "
      "static constexpr auto SaveFields() returning std::make_tuple(SaveField(\"name\", &Type::member), ...) in "
      "declaration order. Field types: bool, std::int32_t, std::int64_t, std::string, std::vector<std::int32_t>, "
      "std::vector<std::int64_t>. Binary writes every listed field as a member of the class record (a .NET "
      "[Serializable] class with these fields); Xml writes each as a child element of an element named after the "
      "type (a public class with public fields of these names).");
}

Serializer::SerializeType Serializer::Checked(SerializeType type) {
  // The enumeration has a fixed int base, so a cast can produce a value that is neither of the
  // two; it is logged and handled as Binary.
  if (type == Binary || type == Xml) return type;
  engine::Log::Error("Serialization type is not found.");
  return Binary;
}

std::string Serializer::ResourcePathForWrite(const std::string& fileName, SerializeType type) {
  // An out-of-range type gets ".bytes", which agrees with the Binary fallback in Checked.
  return ResourcesDirectory() + fileName + (type == Xml ? ".xml" : ".bytes");
}

std::string Serializer::ResourcePathForRead(const std::string& fileName, SerializeType type) {
  // Reading "shop" as Xml tries shop.xml, shop.bytes, then shop.txt. The extension only locates
  // the file; the contents are still decoded as the requested type.
  for (const std::string& extension : ResourceExtensions(type))
    if (IsFile(ResourcesDirectory() + fileName + extension)) return ResourcesDirectory() + fileName + extension;
  // With no match the preferred name is still returned, so that ReadRecord deals with the absence
  // and logs it.
  return ResourcesDirectory() + fileName + ResourceExtensions(type).front();
}

void Serializer::WriteRecord(const Record& record, const std::string& path, SerializeType type, bool keepBackup) {
  // The record is encoded completely in memory before the file is touched, so an exception while
  // encoding leaves the old file as it was.
  const std::string bytes = Checked(type) == Xml ? EncodeXmlRecord(record) : EncodeBinaryGraph(record);
  std::string error;
  // Only SerializeToPDP passes keepBackup as true; path and resource writes replace the file
  // without keeping the earlier one.
  const bool written = keepBackup ? engine::Files::WriteKeepingBackup(path, bytes, &error)
                                  : engine::Files::WriteAtomic(path, bytes, &error);
  if (!written) throw FileAccessError(error);
}

void Serializer::LogMissing(const std::string& path, MissingLog log, const std::string& resourceName) {
  switch (log) {
    case MissingLog::None: break;
    case MissingLog::Path: engine::Log::Error("File at path : \"" + path + "\" does not exist."); break;
    case MissingLog::BinaryResource:
      engine::Log::Error("File : \"" + resourceName +
                         "\" does not exist at Resources folder. Maybe file located at subsidiary folder.");
      break;
    case MissingLog::XmlResource:
      engine::Log::Error("File : \"" + resourceName +
                         "\" does not exist at Resources folder. Maybe file located at subsidiary folder or there is "
                         "extention in the end of file name.");
      break;
  }
}

std::optional<Record> Serializer::ReadRecord(const std::string& path, const RecordSchema& schema, SerializeType type,
                                             MissingLog log, const std::string& resourceName, bool* fileUnreadable) {
  // Normalised once up front, so the decoder callback below sees a valid type and a bad one is
  // logged a single time.
  type = Checked(type);
  DecodeResult result;
  const engine::PlayerFileRead read = engine::ReadPlayerFile(
      path, "Serializer",
      [&](std::string_view bytes, std::string& problem) {
        // The callback decides whether the bytes are acceptable, and may be given the backup's
        // bytes as well as the main file's. The outer result is assigned only after a successful
        // decode, so a rejected file leaves none of its fields behind.
        DecodeResult decoded = type == Xml ? DecodeXmlRecord(bytes, schema) : DecodeBinaryGraph(bytes, schema);
        if (!decoded.ok) {
          problem = decoded.position + ": " + decoded.error;
          return false;
        }
        result = std::move(decoded);
        return true;
      },
      kMaxSaveFileBytes);
  // Tested before found, because a refused main file can still come with a record from its backup.
  // Without the out-parameter that case throws even so; with it the flag is set and the backup's
  // record is returned below.
  if (read.unreadable) {
    if (fileUnreadable == nullptr) throw FileAccessError("cannot read " + path);
    *fileUnreadable = true;
  }
  if (!read.found) {
    // The missing-file message is kept for a path where no regular file stands; a refused read is
    // not reported as missing.
    if (!read.unreadable && !IsFile(path)) LogMissing(path, log, resourceName);
    // An empty result makes the calling templates return their default-constructed object.
    return std::nullopt;
  }
  // Names the file the record really came from, so the warning points at the backup when that was
  // used.
  const std::string& source = read.fromBackup ? engine::Files::BackupPath(path) : path;
  // Absent fields are not a failure: the decoder has already put each kind's default in the
  // record, so a file lacking some fields still loads with a warning.
  if (!result.missing.empty())
    engine::Log::Warning("[Serializer]: " + source + ": no value for " + Joined(result.missing) + ", using defaults for them");
  // The explicit move is needed because a member of a local variable is not moved implicitly on
  // return; without it the whole record would be copied.
  return std::move(result.record);
}

}  // namespace Korvane
