// Materials and per-object override blocks: named float, colour and vector properties
// that the window backend's shaders read ("_SwappableColor", "_Albedo",
// "_GrayscaleIntensity", "_Tiling", "_BlendCoef", "_Color", ...).
//
// A property is identified by Shader::PropertyToID(name), a stable hash of the name.
// A renderer draws with its material's properties, overridden by its own block
// (Renderer::SetPropertyBlock copies the block in, so later edits of the caller's block
// take effect only when it is applied again). Materials are shared: a change to one
// shows on every renderer that uses it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace engine {

class Shader {
 public:
  static int PropertyToID(std::string_view name);
};

enum class MaterialPropertyType : std::uint8_t { Float, Color, Vector };

struct MaterialProperty {
  int id = 0;
  MaterialPropertyType type = MaterialPropertyType::Float;
  Vector4 value{0.0f};  // a float in x; a colour as (r, g, b, a)
};

// A small set of properties with storage inside it (no heap): materials and blocks are
// copied and edited in the frame path.
class MaterialProperties {
 public:
  static constexpr int kCapacity = 16;

  void SetFloat(int id, float value) { Set(id, MaterialPropertyType::Float, {value, 0.0f, 0.0f, 0.0f}); }
  void SetColor(int id, const Color& value) { Set(id, MaterialPropertyType::Color, value.ToVector4()); }
  void SetVector(int id, const Vector4& value) { Set(id, MaterialPropertyType::Vector, value); }
  const MaterialProperty* Find(int id) const;
  bool Has(int id) const { return Find(id) != nullptr; }
  // The stored value, or `fallback` when the property is not set.
  float GetFloat(int id, float fallback = 0.0f) const;
  Color GetColor(int id, const Color& fallback = Color::Clear()) const;
  Vector4 GetVector(int id, const Vector4& fallback = Vector4(0.0f)) const;
  void Remove(int id);
  void Clear() { count_ = 0; }
  bool empty() const { return count_ == 0; }
  int count() const { return count_; }
  const MaterialProperty* begin() const { return items_.data(); }
  const MaterialProperty* end() const { return items_.data() + count_; }

 private:
  void Set(int id, MaterialPropertyType type, const Vector4& value);
  std::array<MaterialProperty, kCapacity> items_{};
  int count_ = 0;
};

// Setters and getters by id and by name, shared by materials and override blocks.
// Holder provides properties() and EditProperties() (which may note the change).
template <class Holder>
class PropertyAccess {
 public:
  void SetFloat(int id, float value) { Self().EditProperties().SetFloat(id, value); }
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetColor(int id, const Color& value) { Self().EditProperties().SetColor(id, value); }
  void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
  void SetVector(int id, const Vector4& value) { Self().EditProperties().SetVector(id, value); }
  void SetVector(std::string_view name, const Vector4& value) { SetVector(Shader::PropertyToID(name), value); }
  float GetFloat(int id) const { return View().properties().GetFloat(id); }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  Color GetColor(int id) const { return View().properties().GetColor(id); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Vector4 GetVector(int id) const { return View().properties().GetVector(id); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  bool HasProperty(std::string_view name) const { return View().properties().Has(Shader::PropertyToID(name)); }

 private:
  Holder& Self() { return static_cast<Holder&>(*this); }
  const Holder& View() const { return static_cast<const Holder&>(*this); }
};

class Material : public PropertyAccess<Material> {
 public:
  // `shader` names the program the window backend draws with ("Unpark/Lit" by default).
  explicit Material(std::string name, std::string shader = "Unpark/Lit");

  const std::string& name() const { return name_; }
  const std::string& shader() const { return shader_; }
  // The base colour, property "_Color" (white when unset).
  Color color() const;
  using PropertyAccess<Material>::SetColor;
  void SetColor(const Color& color);
  // Transparent materials are drawn after opaque ones, back to front.
  bool transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

  const MaterialProperties& properties() const { return properties_; }
  // Goes up on every change, so a backend knows when to upload again.
  std::uint32_t version() const { return version_; }

 private:
  friend class PropertyAccess<Material>;
  MaterialProperties& EditProperties() {
    ++version_;
    return properties_;
  }
  std::string name_;
  std::string shader_;
  bool transparent_ = false;
  MaterialProperties properties_;
  std::uint32_t version_ = 0;
};

// Per-object overrides of material properties, applied with Renderer::SetPropertyBlock.
class MaterialPropertyBlock : public PropertyAccess<MaterialPropertyBlock> {
 public:
  bool isEmpty() const { return properties_.empty(); }
  void Clear() { properties_.Clear(); }
  const MaterialProperties& properties() const { return properties_; }

 private:
  friend class PropertyAccess<MaterialPropertyBlock>;
  MaterialProperties& EditProperties() { return properties_; }
  MaterialProperties properties_;
};

// Materials owned by the live App's renderer; pointers stay valid while the App lives.
class Materials {
 public:
  static Material* Create(std::string name, std::string shader = "Unpark/Lit");
  // The first material created with that name; null if none.
  static Material* Find(std::string_view name);
};

}  // namespace engine
