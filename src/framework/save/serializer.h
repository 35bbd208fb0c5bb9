// Serializer: writes a saved record to a file and reads it back, as a .NET binary object
// graph (binary_graph.h) or as .NET XML (xml_record.h). The store keeps "StoreData.dat"
// in the persistent-data directory with it; the path and packaged-resource operations
// are for tools and development.
//
// Reading: a missing file gives a default-constructed record (with an error line unless
// told not to log). A file that exists but cannot be decoded (truncated, garbage, another
// type, hostile lengths) is logged with its path, position and problem, kept aside as
// NAME.corrupt-<unix time>, and the caller gets the record of its backup NAME.bak when
// there is a good one, else a default record: it never throws.
// Writing is atomic (temporary file, flush, rename), so a kill or a full disk leaves the
// previous file whole; persistent-data writes keep the previous file as NAME.bak.
// Errors of file access are not caught: a file the system refuses to read, write or
// delete throws FileAccessError to the caller.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/save/save_record.h"

namespace Korvane {

class FileAccessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Serializer {
 public:
  enum class SerializeType : int { Binary = 0, Xml = 1 };
  static constexpr SerializeType Binary = SerializeType::Binary;
  static constexpr SerializeType Xml = SerializeType::Xml;

  // The application's persistent-data directory followed by "/". Read from the engine on
  // every call, so it follows a data directory set after start-up (tests, the driver).
  static std::string persistentDataPath();

  // Persistent-data operations: the path is persistentDataPath() + fileName. The key is
  // accepted and ignored: files are never encrypted. These are the player's files: a
  // write keeps the file it replaces as NAME.bak, and a read falls back to it.
  template <class T>
  static void SerializeToPDP(const T& objectToSerialize, const std::string& fileName,
                             SerializeType serializationType = Binary, const std::string& secureKey = "") {
    (void)secureKey;
    WriteRecord(ToRecord(objectToSerialize), persistentDataPath() + fileName, serializationType, true);
  }
  template <class T>
  static T DeserializeFromPDP(const std::string& fileName, SerializeType serializationType = Binary,
                              const std::string& secureKey = "", bool logIfFileNotExists = true) {
    (void)secureKey;
    return Read<T>(persistentDataPath() + fileName, serializationType, logIfFileNotExists ? MissingLog::Path : MissingLog::None);
  }
  // The same without throwing for a file the system refuses to read: `fileUnreadable` is
  // then set (the caller must not save over that file in this run) and the record is the
  // backup's, or the default.
  template <class T>
  static T DeserializeFromPDP(const std::string& fileName, SerializeType serializationType, bool& fileUnreadable) {
    T object{};
    fileUnreadable = false;
    std::optional<Record> record = ReadRecord(persistentDataPath() + fileName, SchemaOf<T>(), serializationType,
                                              MissingLog::None, {}, &fileUnreadable);
    if (record) FromRecord(std::move(*record), object);
    return object;
  }
  static bool FileExistsAtPDP(const std::string& fileName);
  static void DeleteFileAtPDP(const std::string& fileName);

  // Path operations: directory + "/" + file, or an absolute path.
  template <class T>
  static void SerializeToPath(const T& objectToSerialize, const std::string& directoryPath, const std::string& fileName,
                              SerializeType serializationType = Binary) {
    WriteRecord(ToRecord(objectToSerialize), directoryPath + "/" + fileName, serializationType);
  }
  template <class T>
  static T DesirializeFromPath(const std::string& directoryPath, const std::string& fileName,
                               SerializeType serializationType = Binary) {
    return Read<T>(directoryPath + "/" + fileName, serializationType, MissingLog::Path);
  }
  template <class T>
  static void BinarySerializeToPath(const T& objectToSerialize, const std::string& absolutePath) {
    WriteRecord(ToRecord(objectToSerialize), absolutePath, Binary);
  }
  template <class T>
  static T BinaryDeserializeFromPath(const std::string& absolutePath, bool logIfFileNotExists = true) {
    return Read<T>(absolutePath, Binary, logIfFileNotExists ? MissingLog::Path : MissingLog::None);
  }
  template <class T>
  static void XmlSerializeToPath(const T& objectToSerialize, const std::string& absolutePath) {
    WriteRecord(ToRecord(objectToSerialize), absolutePath, Xml);
  }
  template <class T>
  static T XmlDeserializeFromPath(const std::string& absolutePath, bool logIfFileNotExists = true) {
    return Read<T>(absolutePath, Xml, logIfFileNotExists ? MissingLog::Path : MissingLog::None);
  }
  static bool FileExistsAtPath(const std::string& absolutePath);
  static bool FileExistsAtPath(const std::string& directoryPath, const std::string& fileName);
  static void DeleteFileAtPath(const std::string& absolutePath);
  static void DeleteFileAtPath(const std::string& directoryPath, const std::string& fileName);
  // The whole file as UTF-8 text (a byte-order mark is dropped, UTF-16 converted).
  static std::string LoadTextFileAtPath(const std::string& absolutePath);

  // Packaged resources (development): files in the data-assets folder's "Resources"
  // directory, written as NAME.bytes (binary) or NAME.xml, read by name without extension.
  template <class T>
  static void SerializeToResources(const T& objectToSerialize, const std::string& fileName,
                                   SerializeType serializationType = Binary) {
    WriteRecord(ToRecord(objectToSerialize), ResourcePathForWrite(fileName, serializationType), serializationType);
  }
  template <class T>
  static T DeserializeFromResourses(const std::string& fileName, SerializeType serializationType = Binary) {
    return Checked(serializationType) == Xml ? XmlDeserializeFromResourses<T>(fileName)
                                             : BinaryDeserializeFromResourses<T>(fileName);
  }
  template <class T>
  static T BinaryDeserializeFromResourses(const std::string& fileName, bool logIfFileNotExists = true) {
    return Read<T>(ResourcePathForRead(fileName, Binary), Binary,
                   logIfFileNotExists ? MissingLog::BinaryResource : MissingLog::None, fileName);
  }
  template <class T>
  static T XmlDeserializeFromResourses(const std::string& fileName, bool logIfFileNotExists = true) {
    return Read<T>(ResourcePathForRead(fileName, Xml), Xml, logIfFileNotExists ? MissingLog::XmlResource : MissingLog::None,
                   fileName);
  }
  static bool FileExistsAtResources(const std::string& fileName);
  static void DeleteFileResourses(const std::string& fileName);

  // Logs how a record type must describe itself for each format.
  static void PrintHelp();

#ifndef __EMSCRIPTEN__
  // AES-256-CBC over the UTF-16LE text, key and IV from PBKDF2-HMAC-SHA1 (1000 rounds)
  // of `encryptionKey` and a fixed salt, as Base64; no save path uses them. Native
  // builds only: the browser build leaves these two out (no libcrypto there).
  static std::string Encrypt(std::string_view clearText, std::string_view encryptionKey);
  // Spaces in the text read as "+" (a Base64 text passed through a URL). Nothing (and an
  // error line) when the text is not Base64 or does not decrypt with this key.
  static std::optional<std::string> Decrypt(std::string_view cipherText, std::string_view encryptionKey);
#endif

 private:
  enum class MissingLog { None, Path, BinaryResource, XmlResource };

  template <class T>
  static T Read(const std::string& path, SerializeType type, MissingLog log, const std::string& resourceName = {}) {
    T object{};
    std::optional<Record> record = ReadRecord(path, SchemaOf<T>(), type, log, resourceName);
    if (record) FromRecord(std::move(*record), object);
    return object;
  }

  // The type itself, or Binary (with the error line) for a value outside the enumeration.
  static SerializeType Checked(SerializeType type);
  static void WriteRecord(const Record& record, const std::string& path, SerializeType type, bool keepBackup = false);
  // The decoded record (from the file or its backup), or nothing when both are missing or
  // were kept aside. A file the system refuses to read throws, unless `fileUnreadable` is
  // given: it is then set and the backup (or nothing) returned.
  static std::optional<Record> ReadRecord(const std::string& path, const RecordSchema& schema, SerializeType type,
                                          MissingLog log, const std::string& resourceName,
                                          bool* fileUnreadable = nullptr);
  static void LogMissing(const std::string& path, MissingLog log, const std::string& resourceName);
  static std::string ResourcePathForWrite(const std::string& fileName, SerializeType type);
  static std::string ResourcePathForRead(const std::string& fileName, SerializeType type);
};

}  // namespace Korvane
