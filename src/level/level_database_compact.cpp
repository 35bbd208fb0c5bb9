// Writing and checked reading of the compact level file.
#include "level/level_database_compact.h"

#include <algorithm>
#include <cstring>

#include "level/level_database_loader.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// Packs a level database into a small binary file and reads it back with checks. The file holds a
// header with the hash of the JSON it was made from, the textures, the car and obstacle kinds,
// each level's own fields and last the placements in columns. Nothing in it names a field, so
// writer and reader must go through the same fields in the same order. LoadLevels uses the file
// when it is sound and its hash fits the JSON, and reads the JSON otherwise.
constexpr char kMagic[4] = {'U', 'P', 'L', 'V'};
// The reader accepts this number alone. A change of the layout needs a new one, or older files
// would be read with their fields out of place.
constexpr std::uint32_t kVersion = 3;

// Gathers the file in memory. Numbers are split by shifts, lowest byte first, so the bytes do not
// depend on the machine's own order.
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
    // Copies the bits, so Reader::F32 gives back exactly the same float.
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void Str(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_ += s;
  }
  // Small numbers in one byte: seven bits a byte, lowest first; signed ones zigzagged
  // (0, -1, 1, -2, ... as 0, 1, 2, 3, ...).
  void Var(std::uint32_t v) {
    // The high bit says that more follows: 300 is written as 0xAC (its low seven bits, 44, with
    // the mark) and then 2.
    for (; v >= 0x80; v >>= 7) out_.push_back(static_cast<char>((v & 0x7F) | 0x80));
    out_.push_back(static_cast<char>(v));
  }
  // v >> 31 is 0 or all ones, which flips the bits of negative numbers: -3 becomes 5.
  void SVar(int v) { Var((static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31)); }
  void Raw(const char* bytes, std::size_t n) { out_.append(bytes, n); }
  void Append(const Writer& other) { out_ += other.out_; }
  // Moves the text out, so this comes last.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Reads stop at the first shortfall; ok() then stays false.
class Reader {
 public:
  // Keeps a view, so the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::uint32_t U32() {
    if (!Have(4)) return 0;
    std::uint32_t v = 0;
    // Goes through unsigned char, as a plain char from 0x80 up may be negative and would fill the
    // higher bits with ones.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return v;
  }
  std::uint64_t U64() {
    // The low half is read in a statement of its own, because the two sides of | have no fixed
    // order.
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
  std::uint32_t Var() {
    std::uint32_t v = 0;
    // Five bytes at most. The fifth has room for four bits, so anything above 0x0F there, a
    // continuation mark included, ends the loop and fails the read.
    for (int shift = 0; shift < 35; shift += 7) {
      if (!Have(1)) return 0;
      const auto byte = static_cast<unsigned char>(bytes_[at_++]);
      if (shift == 28 && byte > 0x0F) break;  // more than 32 bits
      v |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return v;
    }
    ok_ = false;
    return 0;
  }
  int SVar() {
    const std::uint32_t v = Var();
    // Undoes the zigzag: 5 gives 2 with all its bits flipped, -3.
    return static_cast<int>((v >> 1) ^ (0u - (v & 1)));
  }
  // A count of items each at least `itemBytes` long: more than the rest could hold fails,
  // and so do counts that together claim more than the rest holds (`claimed_` keeps the
  // tally of what earlier counts claimed and was not read yet).
  std::size_t Count(std::size_t itemBytes, bool variable = false) {
    const std::size_t n = variable ? Var() : U32();
    const std::size_t bytes = n * std::max<std::size_t>(itemBytes, 1);
    // With 10 bytes left and 4 claimed, two items of 4 bytes fail, since only 2 would remain for
    // the claim. `bytes` is held against the rest first, so the last subtraction cannot wrap. This
    // bounds what callers resize by a count.
    if (ok_ && (n > bytes_.size() || bytes > bytes_.size() - at_ || claimed_ > bytes_.size() - at_ - bytes)) ok_ = false;
    // Whoever reads the items of a variable count has to Redeem their bytes, or later counts are
    // refused too early.
    if (ok_ && variable) claimed_ += bytes;
    return ok_ ? n : 0;
  }
  // Reading `n` bytes of what counts claimed.
  void Redeem(std::size_t n) { claimed_ -= std::min(claimed_, n); }
  std::string Str() {
    const std::size_t n = U32();
    if (!Have(n)) return {};
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
  }
  // A string of a variable-length length.
  std::string VarStr() {
    const std::size_t n = Count(1, true);
    if (!ok_) return {};
    // The text is read right here, so its claim ends at once.
    Redeem(n);
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
  }
  bool Raw(const char* expected, std::size_t n) {
    if (!Have(n)) return false;
    // Other bytes give false but leave ok() true; only a shortfall clears it.
    const bool same = bytes_.substr(at_, n) == std::string_view(expected, n);
    at_ += n;
    return same;
  }
  // For a number that reads well but means nothing, such as a kind's index past the list.
  void Fail() { ok_ = false; }

 private:
  // at_ never passes the end, so the subtraction cannot wrap. Once ok_ is false it stays so, and
  // reads return zeros or empty strings without moving on.
  bool Have(std::size_t n) {
    if (ok_ && n > bytes_.size() - at_) ok_ = false;
    return ok_;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::size_t claimed_ = 0;
  bool ok_ = true;
};

// ReadKind takes these fields in the same order; the model and an obstacle's moving flag follow
// from the caller.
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
  // Braces evaluate from left to right, so x is read before y.
  kind.size = {r.I32(), r.I32()};
  // A prefab takes at least the 4 bytes of its length.
  kind.prefabs.resize(r.Count(4));
  for (std::string& prefab : kind.prefabs) prefab = r.Str();
  kind.editorTexture.texture = r.Str();
  kind.editorTexture.horizontalOffset = r.F32();
  kind.editorTexture.verticalOffset = r.F32();
}

// A look by its number; one no look has damages the file.
template <class Model>
void ReadModel(Reader& r, Model& model) {
  const std::uint32_t n = r.U32();
  // The cast is valid for each number below the table's size because InModelOrder holds the tables
  // to 0, 1, 2 and so on.
  if (n < ModelNames(model).size()) {
    model = static_cast<Model>(n);
  } else {
    r.Fail();
  }
}

// An angle of whole quarter turns (what levels hold) in one byte, any other as it is.
std::uint32_t AngleCode(int angle) {
  const auto zigzag = [](int v) { return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31); };
  // The lowest bit tells the two forms apart: 270 is 3 quarter turns, zigzag 6, code 12; 45 is
  // zigzag 90, code 181.
  return angle % 90 == 0 ? zigzag(angle / 90) << 1 : (zigzag(angle) << 1) | 1;
}

int AngleOf(std::uint32_t code) {
  const std::uint32_t v = code >> 1;
  const int value = static_cast<int>((v >> 1) ^ (0u - (v & 1)));
  // Code 12 gives 3 and then 270; the odd code 181 gives 45 as it stands.
  return (code & 1) != 0 ? value : value * 90;
}

// The placements of every level, a column per field (all kinds, then all x, all y, all
// angles): like values side by side pack far smaller under the page's gzip than records.
template <class Record>
void WritePlacements(Writer& w, const std::vector<Record> Level::*records, const LevelDatabase& db) {
  // One pass fills four buffers, which are joined afterwards. No count is written here, as each
  // level's own fields hold it.
  Writer kinds, xs, ys, angles;
  for (const Level& level : db.levels)
    for (const Record& record : level.*records) {
      // The kind must belong to `db`: for another IndexOf gives -1, which becomes an index that
      // ReadPlacements refuses.
      kinds.Var(static_cast<std::uint32_t>(db.IndexOf(record.kind)));
      xs.SVar(record.position.x);
      ys.SVar(record.position.y);
      angles.Var(AngleCode(record.angle));
    }
  for (const Writer* column : {&kinds, &xs, &ys, &angles}) w.Append(*column);
}

// Each placement's four fields take a byte at least (what its level's count claimed).
constexpr std::size_t kPlacementBytes = 4;

// The levels' record vectors must already have their sizes, which tell how many values each column
// holds. Every column needs its own walk over all levels.
template <class Record, class Kind>
void ReadPlacements(Reader& r, std::vector<Level>& levels, std::vector<Record> Level::*records,
                    const std::vector<std::unique_ptr<Kind>>& kinds) {
  for (Level& level : levels)
    for (Record& record : level.*records) {
      const std::uint32_t kind = r.Var();
      if (kind >= kinds.size()) return r.Fail();
      // Points at the kind itself, whose address stays the same when the database is moved.
      record.kind = kinds[kind].get();
      r.Redeem(kPlacementBytes);
    }
  for (Level& level : levels)
    for (Record& record : level.*records) record.position.x = r.SVar();
  for (Level& level : levels)
    for (Record& record : level.*records) record.position.y = r.SVar();
  for (Level& level : levels)
    for (Record& record : level.*records) record.angle = AngleOf(r.Var());
}

// Writer and reader both walk this list, so its order is part of the file's layout.
constexpr std::string LevelDatabase::*kTextures[] = {&LevelDatabase::placeholderTexture, &LevelDatabase::greenTexture,
                                                     &LevelDatabase::redTexture, &LevelDatabase::itemBackgroundTexture,
                                                     &LevelDatabase::keyTexture};

}  // namespace

// A text of 20 bytes takes two words and four single bytes. Changing any step makes the hashes in
// existing files differ, and LoadLevels then turns to the JSON.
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
  // Each level's own fields, then the placements' columns.
  w.Var(static_cast<std::uint32_t>(db.levels.size()));
  for (const Level& level : db.levels) {
    w.Var(static_cast<std::uint32_t>(level.name.size()));
    w.Raw(level.name.data(), level.name.size());
    // The reader takes these six in the same order, the key's cell even when there is no key.
    for (int v : {level.size.x, level.size.y, level.par, level.containsKey ? 1 : 0, level.keyPosition.x,
                  level.keyPosition.y})
      w.SVar(v);
    w.Var(static_cast<std::uint32_t>(level.obstacles.size()));
    w.Var(static_cast<std::uint32_t>(level.movableObjects.size()));
  }
  WritePlacements(w, &Level::obstacles, db);
  WritePlacements(w, &Level::movableObjects, db);
  return w.Take();
}

bool ReadCompactLevelDatabase(std::string_view bytes, LevelDatabase& out, std::uint64_t& sourceHash,
                              std::string* error) {
  const auto fail = [&](const char* why) {
    if (error != nullptr) *error = why;
    // A failure leaves `out` empty, never half read; sourceHash may already be set by then.
    out = LevelDatabase{};
    return false;
  };
  Reader r(bytes);
  if (!r.Raw(kMagic, sizeof kMagic)) return fail("not a compact level file");
  if (r.U32() != kVersion) return fail("a compact level file of another version");
  sourceHash = r.U64();
  LevelDatabase db;
  for (const auto texture : kTextures) db.*texture = r.Str();
  // The least a car kind takes: 4 for the name's length, 8 for the size, 4 for the prefab count, 4
  // for the texture's length, 8 for the offsets and 4 for the model.
  db.movableObjects.resize(r.Count(32));
  for (auto& kind : db.movableObjects) {
    kind = std::make_unique<MovableObject>();
    ReadKind(r, *kind);
    ReadModel(r, kind->model);
  }
  // As for cars, and 4 more for the moving flag.
  db.obstacles.resize(r.Count(36));
  for (auto& kind : db.obstacles) {
    kind = std::make_unique<Obstacle>();
    ReadKind(r, *kind);
    kind->moving = r.U32() != 0;
    ReadModel(r, kind->model);
  }
  db.levels.resize(r.Count(9, true));  // a name's length, six fields and two counts
  for (Level& level : db.levels) {
    // This level's nine bytes are about to be read, so they must not weigh on its own counts.
    r.Redeem(9);
    level.name = r.VarStr();
    level.size.x = r.SVar(), level.size.y = r.SVar(), level.par = r.SVar();
    level.containsKey = r.SVar() != 0;
    level.keyPosition.x = r.SVar(), level.keyPosition.y = r.SVar();
    // Only sized here; ReadPlacements fills the records once all levels are known.
    level.obstacles.resize(r.Count(kPlacementBytes, true));
    level.movableObjects.resize(r.Count(kPlacementBytes, true));
    if (!r.ok()) break;
  }
  // Comes after the kinds, which the records point at, and in the order the columns were written,
  // obstacles first.
  ReadPlacements(r, db.levels, &Level::obstacles, db.obstacles);
  ReadPlacements(r, db.levels, &Level::movableObjects, db.movableObjects);
  // One test is enough for all reads above, as a failure sticks.
  if (!r.ok()) return fail("the compact level file is cut short or damaged");
  if (!r.AtEnd()) return fail("the compact level file has bytes after its levels");
  out = std::move(db);
  return true;
}

LevelDatabase LoadLevels(const std::string& jsonPath, const std::string& compactPath) {
  std::string compact;
  // A compact file that is absent or cannot be read is passed over without a message.
  if (!engine::Files::Exists(compactPath) || !engine::Files::Read(compactPath, compact)) return LoadLevelDatabase(jsonPath);
  LevelDatabase db;
  std::uint64_t madeFrom = 0;
  std::string error;
  if (!ReadCompactLevelDatabase(compact, db, madeFrom, &error)) {
    engine::Log::Warning("[LevelDatabase]: " + compactPath + ": " + error + "; reading " + jsonPath);
    return LoadLevelDatabase(jsonPath);
  }
  std::string json;
  // Without the JSON there is nothing to compare with, and the compact file is used as it is.
  if (engine::Files::Exists(jsonPath)) {
    // A differing hash means the JSON is not the text the compact file was made from, so its
    // levels could be out of date.
    if (!engine::Files::Read(jsonPath, json) || LevelSourceHash(json) != madeFrom) {
      engine::Log::Info("[LevelDatabase]: " + compactPath + " was made from another " + jsonPath + "; reading the JSON");
      return LoadLevelDatabase(jsonPath);
    }
  }
  return db;
}
