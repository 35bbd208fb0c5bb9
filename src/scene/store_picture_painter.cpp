// Drawing the store's pictures from the models.
#include "scene/store_picture_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "scene/art/mesh_kit.h"
#include "scene/art/palette.h"
#include "scene/low_poly_meshes.h"

namespace StorePicturePainter {

namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector3;

// One model placed in a picture: its mesh, where it stands, how it is turned.
struct Placed {
  const Mesh* mesh = nullptr;
  Vector3 position{0.0f};
  float yaw = 0.0f;
};

// The colour the paint mask takes in a picture (a body colour of the palette per skin).
Color PaintFor(int skin) {
  const Color hues[] = {art::kSky, art::kCoral, art::kSun, art::kMint, art::kTangerine, art::kTeal};
  return hues[static_cast<std::size_t>(skin) % std::size(hues)];
}

const Mesh* MeshOf(engine::MeshHandle handle) { return engine::Meshes::Get(handle); }

// The three-quarter view: x to the right, y up, z into the picture.
struct View {
  Vector3 right, up, forward;
};
View StoreView() {
  const Vector3 forward = engine::Normalized(Vector3(0.55f, -0.6f, 0.58f));
  const Vector3 right = engine::Normalized(engine::Cross(Vector3(0.0f, 1.0f, 0.0f), forward));
  return {right, engine::Cross(forward, right), forward};
}

Vector3 Turned(const Vector3& p, float yawDegrees) {
  const float a = yawDegrees * engine::Mathf::Deg2Rad;
  const float c = engine::Mathf::Cos(a), s = engine::Mathf::Sin(a);
  return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

// A square-pixel canvas with a depth buffer, supersampled by `kSamples` per side.
class Canvas {
 public:
  static constexpr int kSamples = 2;
  Canvas(int width, int height)
      : w_(width * kSamples), h_(height * kSamples), color_(w_ * h_, Color(0.0f, 0.0f, 0.0f, 0.0f)), depth_(w_ * h_) {
    std::fill(depth_.begin(), depth_.end(), std::numeric_limits<float>::max());
  }

  int height() const { return h_ / kSamples; }

  // Fits the models into the canvas with a margin (the same for every band of rows).
  void Fit(const std::vector<Placed>& models) {
    const View view = StoreView();
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const Placed& m : models)
      for (const Vector3& v : m.mesh->vertices) {
        const Vector3 p = Turned(v, m.yaw) + m.position;
        minX = std::min(minX, engine::Dot(p, view.right));
        maxX = std::max(maxX, engine::Dot(p, view.right));
        minY = std::min(minY, engine::Dot(p, view.up));
        maxY = std::max(maxY, engine::Dot(p, view.up));
      }
    scale_ = 0.86f * std::min(static_cast<float>(w_) / std::max(maxX - minX, 1e-3f),
                              static_cast<float>(h_) / std::max(maxY - minY, 1e-3f));
    offsetX_ = 0.5f * (static_cast<float>(w_) - (maxX - minX) * scale_) - minX * scale_;
    offsetY_ = 0.5f * (static_cast<float>(h_) - (maxY - minY) * scale_) - minY * scale_;
  }

  // Draws the fitted models into the pixel rows [row0, row1); `paint` fills the paint
  // mask, `silhouette` (when its alpha is above 0) replaces every colour. Every sample
  // sees the triangles in the same order whatever the band, so bands add up to the
  // whole picture to the bit.
  void DrawRows(const std::vector<Placed>& models, const Color& paint, const Color& silhouette, int row0, int row1) {
    const View view = StoreView();
    const Vector3 light = engine::Normalized(Vector3(-0.5f, 0.8f, -0.35f));
    for (const Placed& m : models) {
      const Mesh& mesh = *m.mesh;
      for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vector3 world[3], screen[3];
        Color colour(0.0f, 0.0f, 0.0f, 0.0f);
        for (int k = 0; k < 3; ++k) {
          const std::uint32_t i = mesh.indices[t + static_cast<std::size_t>(k)];
          world[k] = Turned(mesh.vertices[i], m.yaw) + m.position;
          screen[k] = {engine::Dot(world[k], view.right) * scale_ + offsetX_, engine::Dot(world[k], view.up) * scale_ + offsetY_,
                       engine::Dot(world[k], view.forward)};
          const Color c = mesh.colors.empty() ? Color::White() : mesh.colors[i];
          colour = colour + c * (1.0f / 3.0f);
        }
        const float low = std::min({screen[0].y, screen[1].y, screen[2].y});
        const float high = std::max({screen[0].y, screen[1].y, screen[2].y});
        if (high < static_cast<float>(row0 * kSamples) - 1.0f || low > static_cast<float>(row1 * kSamples) + 1.0f) continue;
        Vector3 normal = engine::Normalized(engine::Cross(world[1] - world[0], world[2] - world[0]));
        if (engine::Dot(normal, view.forward) > 0.0f) normal = -normal;  // the side facing the viewer
        const float shade = 0.5f + 0.5f * std::max(0.0f, engine::Dot(normal, light));
        // The paint mask: alpha below 1 takes the paint in proportion.
        const float painted = 1.0f - std::clamp(colour.a, 0.0f, 1.0f);
        Color base{colour.r + (paint.r - colour.r) * painted, colour.g + (paint.g - colour.g) * painted,
                   colour.b + (paint.b - colour.b) * painted, 1.0f};
        if (silhouette.a > 0.0f) base = silhouette;
        Fill(screen, {base.r * shade, base.g * shade, base.b * shade, 1.0f}, row0 * kSamples, row1 * kSamples);
      }
    }
  }

  // A soft round glow in `colour`, strongest in the middle, in the pixel rows [row0, row1).
  void GlowRows(const Color& colour, int row0, int row1) {
    for (int y = row0 * kSamples; y < row1 * kSamples; ++y)
      for (int x = 0; x < w_; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w_) * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h_) * 2.0f - 1.0f;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        color_[static_cast<std::size_t>(y * w_ + x)] = {colour.r, colour.g, colour.b, a * a};
      }
  }

  // Averages the samples of the pixel rows [row0, row1) into the atlas at (x0, y0)
  // (pixels, bottom-left origin).
  void CopyRows(Atlas& atlas, int x0, int y0, int row0, int row1) const {
    const int w = w_ / kSamples;
    for (int y = row0; y < row1; ++y)
      for (int x = 0; x < w; ++x) {
        float sum[4] = {0, 0, 0, 0};
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const Color& c = color_[static_cast<std::size_t>((y * kSamples + sy) * w_ + x * kSamples + sx)];
            sum[0] += c.r * c.a, sum[1] += c.g * c.a, sum[2] += c.b * c.a, sum[3] += c.a;
          }
        const float alpha = sum[3] / (kSamples * kSamples);
        const std::size_t at = (static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(atlas.width) +
                                static_cast<std::size_t>(x0 + x)) * 4;
        for (int k = 0; k < 3; ++k)
          atlas.rgba[at + static_cast<std::size_t>(k)] = ToByte(sum[3] > 0.0f ? sum[k] / sum[3] : 0.0f);
        atlas.rgba[at + 3] = ToByte(alpha);
      }
  }

 private:
  static std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

  // One triangle, depth-tested (smaller is nearer), in the sample rows [rowBegin, rowEnd).
  void Fill(const Vector3 (&p)[3], const Color& colour, int rowBegin, int rowEnd) {
    const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::fabs(area) < 1e-6f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(rowBegin, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 = std::min(rowEnd - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float b0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
        const float b1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
        const float b2 = 1.0f - b0 - b1;
        if (b0 < 0.0f || b1 < 0.0f || b2 < 0.0f) continue;
        const float z = b0 * p[0].z + b1 * p[1].z + b2 * p[2].z;
        const std::size_t i = static_cast<std::size_t>(y * w_ + x);
        if (z >= depth_[i]) continue;
        depth_[i] = z;
        color_[i] = colour;
      }
  }

  int w_, h_;
  float scale_ = 1.0f, offsetX_ = 0.0f, offsetY_ = 0.0f;
  std::vector<Color> color_;
  std::vector<float> depth_;
};

// A number after `prefix` in `name` ("Car_1x3_skin4" → 4), or -1.
int NumberAfter(const std::string& name, const std::string& prefix) {
  const std::size_t at = name.rfind(prefix);
  if (at == std::string::npos || at + prefix.size() >= name.size()) return -1;
  char* end = nullptr;
  const long n = std::strtol(name.c_str() + at + prefix.size(), &end, 10);
  return *end == '\0' && n >= 0 && n < 1000 ? static_cast<int>(n) : -1;
}

// A little piece of a place: its ground and a road, a house, trees, a prop, a cone.
std::vector<Placed> Diorama(int skin, std::vector<Mesh>& keep) {
  const LowPolyMeshes::Theme theme = LowPolyMeshes::ThemeFor(skin);
  Mesh ground;
  art::Put(ground, engine::MeshBuilder::Box({7.0f, 0.2f, 7.0f}), {0.0f, -0.1f, 0.0f}, theme.ground);
  art::Put(ground, engine::MeshBuilder::Box({7.0f, 0.22f, 1.6f}), {0.0f, -0.09f, 2.2f}, theme.road);
  keep.push_back(std::move(ground));
  return {{&keep.back(), {0.0f, 0.0f, 0.0f}, 0.0f},
          {MeshOf(LowPolyMeshes::Building(0, skin)), {-1.6f, 0.0f, -1.6f}, 0.0f},
          {MeshOf(LowPolyMeshes::Tree(skin, 0)), {1.8f, 0.0f, -1.9f}, 0.0f},
          {MeshOf(LowPolyMeshes::Tree(skin, 1)), {2.6f, 0.0f, -0.4f}, 30.0f},
          {MeshOf(LowPolyMeshes::Prop(0, skin)), {0.6f, 0.0f, 0.4f}, 20.0f},
          {MeshOf(LowPolyMeshes::Cone(skin)), {-0.4f, 0.0f, 1.0f}, 0.0f}};
}

// A closed wooden chest with a gold lock.
Mesh Chest() {
  Mesh chest;
  art::Put(chest, engine::MeshBuilder::RoundedBox({1.4f, 0.8f, 0.9f}, 0.06f), {0.0f, 0.4f, 0.0f}, art::kWood);
  art::Put(chest, engine::MeshBuilder::RoundedBox({1.46f, 0.35f, 0.96f}, 0.12f), {0.0f, 0.95f, 0.0f}, art::Shade(art::kWood, 1.15f));
  for (float x : {-0.5f, 0.5f})
    art::Put(chest, engine::MeshBuilder::Box({0.1f, 1.16f, 0.98f}), {x, 0.58f, 0.0f}, art::kGoldDeep);
  art::Put(chest, engine::MeshBuilder::Box({0.22f, 0.26f, 0.06f}), {0.0f, 0.72f, -0.48f}, art::kGold);
  return chest;
}

}  // namespace

Atlas Blank(const std::vector<StorePictures::Picture>& pictures) {
  Atlas atlas;
  for (const StorePictures::Picture& p : pictures) {
    atlas.width = std::max(atlas.width, static_cast<int>(p.rect.x + p.rect.width));
    atlas.height = std::max(atlas.height, static_cast<int>(p.rect.y + p.rect.height));
  }
  atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height) * 4, 0);
  return atlas;
}

// What one picture's painting keeps between its bands.
struct Painting::State {
  StorePictures::Picture picture;
  Canvas canvas;
  std::vector<Mesh> keep;  // meshes made for this picture; the models point into it
  std::vector<Placed> models;
  Color paint = art::kSky;
  int row = 0;  // the first pixel row not painted yet
};

Painting::Painting(const StorePictures::Picture& p)
    : state_(new State{p, Canvas(static_cast<int>(p.rect.width), static_cast<int>(p.rect.height)), {}, {}, art::kSky, 0}) {
  State& s = *state_;
  s.keep.reserve(2);
  if (const int car = NumberAfter(p.templateName, "_skin"); car >= 0) {
    s.models.push_back({MeshOf(LowPolyMeshes::Car(1, 3, car)), {0.0f, 0.0f, 0.0f}, -25.0f});
    s.paint = PaintFor(car);
  } else if (const int place = NumberAfter(p.templateName, "Environment_"); place >= 0) {
    s.models = Diorama(place, s.keep);
  } else if (p.templateName == "Key") {
    s.models.push_back({MeshOf(LowPolyMeshes::Key()), {0.0f, 0.0f, 0.0f}, 35.0f});
  } else if (p.templateName == "Coin") {
    const Mesh* coin = MeshOf(LowPolyMeshes::Coin());
    s.models = {{coin, {0.0f, 0.0f, 0.0f}, 0.0f}, {coin, {0.0f, 0.08f, 0.0f}, 10.0f}, {coin, {0.45f, 0.0f, 0.25f}, 0.0f}};
  } else if (p.sprite == "chest/closed") {
    s.keep.push_back(Chest());
    s.models.push_back({&s.keep.back(), {0.0f, 0.0f, 0.0f}, -20.0f});
  }
  if (!s.models.empty()) s.canvas.Fit(s.models);
}

Painting::~Painting() = default;
Painting::Painting(Painting&&) noexcept = default;
Painting& Painting::operator=(Painting&&) noexcept = default;

bool Painting::PaintRows(Atlas& atlas, int rows) {
  State& s = *state_;
  const int height = s.canvas.height();
  const int row1 = rows >= height - s.row ? height : s.row + std::max(rows, 1);
  if (s.models.empty()) {
    s.canvas.GlowRows(s.picture.sprite.find("shine") != std::string::npos ? Color::White() : Color(0.55f, 0.56f, 0.66f, 1.0f),
                      s.row, row1);
  } else {
    const Color none(0.0f, 0.0f, 0.0f, 0.0f);
    const Color shadow(0.16f, 0.17f, 0.24f, 1.0f);
    const bool locked = s.picture.kind == StorePictures::Picture::Kind::LockedIcon;
    s.canvas.DrawRows(s.models, s.paint, locked ? shadow : none, s.row, row1);
  }
  s.canvas.CopyRows(atlas, static_cast<int>(s.picture.rect.x), static_cast<int>(s.picture.rect.y), s.row, row1);
  s.row = row1;
  return s.row >= height;
}

Atlas Paint(const std::vector<StorePictures::Picture>& pictures) {
  Atlas atlas = Blank(pictures);
  for (const StorePictures::Picture& p : pictures) {
    Painting(p).PaintRows(atlas, std::numeric_limits<int>::max());
  }
  return atlas;
}

}  // namespace StorePicturePainter
