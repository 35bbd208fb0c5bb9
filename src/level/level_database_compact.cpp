// Writing and checked reading of the compact level file.
#include "level/level_database_compact.h"

#include <algorithm>
#include <cstring>

#include "level/level_database_loader.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

constexpr char kMagic[4] = {'U', 'P', 'L', 'V'};
constexpr std::uint32_t kVersion = 2;

class Writer {
 public:
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
  }
  void I32(int v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void Str(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_ += s;
  }
  void Raw(const char* bytes, std::size_t n) { out_.append(bytes, n); }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Reads stop at the first shortfall; ok() then stays false.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::uint32_t U32() {
    if (!Have(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return v;
  }
  std::uint64_t U64() {
    const std::uint64_t low = U32();
    return low | (static_cast<std::uint64_t>(U32()) << 32);
  }
  int I32() { return static_cast<int>(U32()); }
  float F32() {
    const std::uint32_t bits = U32();
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // A count of items each at least `itemBytes` long: more than the rest could hold fails.
  std::size_t Count(std::size_t itemBytes) {
    const std::size_t n = U32();
    if (ok_ && n > (bytes_.size() - at_) / std::max<std::size_t>(itemBytes, 1)) ok_ = false;
    return ok_ ? n : 0;
  }
  std::string Str() {
    const std::size_t n = U32();
    if (!Have(n)) return {};
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
  }
  bool Raw(const char* expected, std::size_t n) {
    if (!Have(n)) return false;
    const bool same = bytes_.substr(at_, n) == std::string_view(expected, n);
    at_ += n;
    return same;
  }
  void Fail() { ok_ = false; }

 private:
  bool Have(std::size_t n) {
    if (ok_ && n > bytes_.size() - at_) ok_ = false;
    return ok_;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

void WriteKind(Writer& w, const LevelObjectKind& kind) {
  w.Str(kind.name);
  w.I32(kind.size.x);
  w.I32(kind.size.y);
  w.U32(static_cast<std::uint32_t>(kind.prefabs.size()));
  for (const std::string& prefab : kind.prefabs) w.Str(prefab);
  w.Str(kind.editorTexture.texture);
  w.F32(kind.editorTexture.horizontalOffset);
  w.F32(kind.editorTexture.verticalOffset);
}

void ReadKind(Reader& r, LevelObjectKind& kind) {
  kind.name = r.Str();
  kind.size = {r.I32(), r.I32()};
  kind.prefabs.resize(r.Count(4));
  for (std::string& prefab : kind.prefabs) prefab = r.Str();
  kind.editorTexture.texture = r.Str();
  kind.editorTexture.horizontalOffset = r.F32();
  kind.editorTexture.verticalOffset = r.F32();
}

template <class Record>
void WritePlacements(Writer& w, const std::vector<Record>& records, const LevelDatabase& db) {
  w.U32(static_cast<std::uint32_t>(records.size()));
  for (const Record& record : records) {
    w.I32(db.IndexOf(record.kind));
    w.I32(record.position.x);
    w.I32(record.position.y);
    w.I32(record.angle);
  }
}

// A look by its number; one no look has damages the file.
template <class Model>
void ReadModel(Reader& r, Model& model) {
  const std::uint32_t n = r.U32();
  if (n < ModelNames(model).size()) {
    model = static_cast<Model>(n);
  } else {
    r.Fail();
  }
}

template <class Record, class Kind>
void ReadPlacements(Reader& r, std::vector<Record>& records, const std::vector<std::unique_ptr<Kind>>& kinds) {
  records.resize(r.Count(16));
  for (Record& record : records) {
    const int kind = r.I32();
    record.position = {r.I32(), r.I32()};
    record.angle = r.I32();
    if (kind < 0 || kind >= static_cast<int>(kinds.size())) {
      r.Fail();
      return;
    }
    record.kind = kinds[static_cast<std::size_t>(kind)].get();
  }
}

constexpr std::string LevelDatabase::*kTextures[] = {&LevelDatabase::placeholderTexture, &LevelDatabase::greenTexture,
                                                     &LevelDatabase::redTexture, &LevelDatabase::itemBackgroundTexture,
                                                     &LevelDatabase::keyTexture};

}  // namespace

std::uint64_t LevelSourceHash(std::string_view json) {
  // Eight bytes per step (the file is read at every start), then the rest one by one.
  std::uint64_t hash = 14695981039346656037ull;
  std::size_t i = 0;
  for (; i + 8 <= json.size(); i += 8) {
    std::uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word |= static_cast<std::uint64_t>(static_cast<unsigned char>(json[i + b])) << (8 * b);
    hash = (hash ^ word) * 1099511628211ull;
  }
  for (; i < json.size(); ++i) hash = (hash ^ static_cast<unsigned char>(json[i])) * 1099511628211ull;
  return hash;
}

std::string WriteCompactLevelDatabase(const LevelDatabase& db, std::uint64_t sourceHash) {
  Writer w;
  w.Raw(kMagic, sizeof kMagic);
  w.U32(kVersion);
  w.U64(sourceHash);
  for (const auto texture : kTextures) w.Str(db.*texture);
  w.U32(static_cast<std::uint32_t>(db.movableObjects.size()));
  for (const auto& kind : db.movableObjects) {
    WriteKind(w, *kind);
    w.U32(static_cast<std::uint32_t>(kind->model));
  }
  w.U32(static_cast<std::uint32_t>(db.obstacles.size()));
  for (const auto& kind : db.obstacles) {
    WriteKind(w, *kind);
    w.U32(kind->moving ? 1 : 0);
    w.U32(static_cast<std::uint32_t>(kind->model));
  }
  w.U32(static_cast<std::uint32_t>(db.levels.size()));
  for (const Level& level : db.levels) {
    w.Str(level.name);
    w.I32(level.size.x);
    w.I32(level.size.y);
    w.I32(level.par);
    w.U32(level.containsKey ? 1 : 0);
    w.I32(level.keyPosition.x);
    w.I32(level.keyPosition.y);
    WritePlacements(w, level.obstacles, db);
    WritePlacements(w, level.movableObjects, db);
  }
  return w.Take();
}

bool ReadCompactLevelDatabase(std::string_view bytes, LevelDatabase& out, std::uint64_t& sourceHash,
                              std::string* error) {
  const auto fail = [&](const char* why) {
    if (error != nullptr) *error = why;
    out = LevelDatabase{};
    return false;
  };
  Reader r(bytes);
  if (!r.Raw(kMagic, sizeof kMagic)) return fail("not a compact level file");
  if (r.U32() != kVersion) return fail("a compact level file of another version");
  sourceHash = r.U64();
  LevelDatabase db;
  for (const auto texture : kTextures) db.*texture = r.Str();
  db.movableObjects.resize(r.Count(32));
  for (auto& kind : db.movableObjects) {
    kind = std::make_unique<MovableObject>();
    ReadKind(r, *kind);
    ReadModel(r, kind->model);
  }
  db.obstacles.resize(r.Count(36));
  for (auto& kind : db.obstacles) {
    kind = std::make_unique<Obstacle>();
    ReadKind(r, *kind);
    kind->moving = r.U32() != 0;
    ReadModel(r, kind->model);
  }
  db.levels.resize(r.Count(36));
  for (Level& level : db.levels) {
    level.name = r.Str();
    level.size = {r.I32(), r.I32()};
    level.par = r.I32();
    level.containsKey = r.U32() != 0;
    level.keyPosition = {r.I32(), r.I32()};
    ReadPlacements(r, level.obstacles, db.obstacles);
    ReadPlacements(r, level.movableObjects, db.movableObjects);
    if (!r.ok()) break;
  }
  if (!r.ok()) return fail("the compact level file is cut short or damaged");
  if (!r.AtEnd()) return fail("the compact level file has bytes after its levels");
  out = std::move(db);
  return true;
}

LevelDatabase LoadLevels(const std::string& jsonPath, const std::string& compactPath) {
  std::string compact;
  if (!engine::Files::Exists(compactPath) || !engine::Files::Read(compactPath, compact)) return LoadLevelDatabase(jsonPath);
  LevelDatabase db;
  std::uint64_t madeFrom = 0;
  std::string error;
  if (!ReadCompactLevelDatabase(compact, db, madeFrom, &error)) {
    engine::Log::Warning("[LevelDatabase]: " + compactPath + ": " + error + "; reading " + jsonPath);
    return LoadLevelDatabase(jsonPath);
  }
  std::string json;
  if (engine::Files::Exists(jsonPath)) {
    if (!engine::Files::Read(jsonPath, json) || LevelSourceHash(json) != madeFrom) {
      engine::Log::Info("[LevelDatabase]: " + compactPath + " was made from another " + jsonPath + "; reading the JSON");
      return LoadLevelDatabase(jsonPath);
    }
  }
  return db;
}
