// Canonical JSON text of the level records.
#include "level/level_database_writer.h"

#include <nlohmann/json.hpp>

namespace {

// The JSON library adds the quotes and escapes what needs it. It throws on text that is not valid
// UTF-8.
std::string Quoted(const std::string& s) { return nlohmann::json(s).dump(); }
std::string Pair(engine::Vector2Int v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]"; }

// The float is widened to double before printing, so 0.1f comes out as 0.10000000149 and more
// digits, and reads back as the same float. A value that is not finite would print as null.
std::string Number(float f) { return nlohmann::json(f).dump(); }

template <class Kind>
std::string WriteKind(const Kind& k, const char* prefabKey, bool moving) {
  std::string out = "    {\"name\": " + Quoted(k.name) + ", \"size\": " + Pair(k.size);
  out += ", \"model\": " + Quoted(NameOf(k.model));
  // Written only when true. The model is always written, and the loader derives a missing "moving"
  // from it.
  if (moving) out += ", \"moving\": true";
  out += ", \"";
  out += prefabKey;
  out += "\": [";
  for (std::size_t i = 0; i < k.prefabs.size(); ++i) out += (i ? ", " : "") + Quoted(k.prefabs[i]);
  out += "]";
  // A texture equal to the default is left out, and the loader then keeps that same default.
  if (!(k.editorTexture == EditorTexture{})) {
    out += ",\n     \"editorTexture\": {\"texture\": " + Quoted(k.editorTexture.texture) +
           ", \"horizontalOffset\": " + Number(k.editorTexture.horizontalOffset) +
           ", \"verticalOffset\": " + Number(k.editorTexture.verticalOffset) + "}";
  }
  return out + "}";
}

template <class Record>
std::string WritePlacements(const std::vector<Record>& records, const char* key, const char* kindKey) {
  std::string out = "     \"";
  out += key;
  out += "\": [";
  for (std::size_t i = 0; i < records.size(); ++i) {
    out += i ? ",\n       " : "\n       ";
    out += "{\"";
    out += kindKey;
    // Placements store the kind's name and not an index, so kinds can be reordered freely. The
    // kind pointer must not be null.
    out += "\": " + Quoted(records[i].kind->name) + ", \"position\": " + Pair(records[i].position) +
           ", \"angle\": " + std::to_string(records[i].angle) + "}";
  }
  return out + "]";
}

}  // namespace

std::string WriteLevel(const Level& level) {
  std::string out = "    {\"name\": " + Quoted(level.name) + ", \"size\": " + Pair(level.size);
  // Par 0 stands for none recorded and is omitted; the loader then warns about it.
  if (level.par > 0) out += ", \"par\": " + std::to_string(level.par);
  if (level.containsKey) out += ", \"containsKey\": true, \"keyPosition\": " + Pair(level.keyPosition);
  // Cars are written even when the list is empty, because the loader requires that key. Obstacles
  // are optional there.
  out += ",\n" + WritePlacements(level.movableObjects, "movableObjects", "movableObject");
  if (!level.obstacles.empty()) out += ",\n" + WritePlacements(level.obstacles, "obstacles", "obstacle");
  return out + "}";
}

std::string WriteLevelDatabase(const LevelDatabase& db) {
  std::string out = "{\n";
  const std::pair<const char*, const std::string*> textures[] = {
      {"placeholderTexture", &db.placeholderTexture}, {"greenTexture", &db.greenTexture},
      {"redTexture", &db.redTexture}, {"itemBackgroundTexture", &db.itemBackgroundTexture},
      {"keyTexture", &db.keyTexture}};
  for (const auto& [key, value] : textures) {
    // The trailing comma is valid JSON because "movableObjects" always follows.
    if (!value->empty()) out += "  \"" + std::string(key) + "\": " + Quoted(*value) + ",\n";
  }
  out += "  \"movableObjects\": [\n";
  for (std::size_t i = 0; i < db.movableObjects.size(); ++i) {
    out += (i ? ",\n" : "") + WriteKind(*db.movableObjects[i], "movablePrefab", false);
  }
  out += "\n  ],\n  \"obstacles\": [\n";
  for (std::size_t i = 0; i < db.obstacles.size(); ++i) {
    // Separators go before each entry except the first, so the last one has no comma after it.
    out += (i ? ",\n" : "") + WriteKind(*db.obstacles[i], "obstaclePrefab", db.obstacles[i]->moving);
  }
  out += "\n  ],\n  \"levels\": [\n";
  for (std::size_t i = 0; i < db.levels.size(); ++i) out += (i ? ",\n" : "") + WriteLevel(db.levels[i]);
  return out + "\n  ]\n}\n";
}
