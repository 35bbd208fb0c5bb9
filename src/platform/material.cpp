// Property sets, materials and override blocks.
#include "platform/material.h"

#include "platform/detail/name_hash.h"
#include "platform/detail/render_world.h"
#include "platform/log.h"

namespace engine {

namespace {
// Keeps shader properties in small sets searched one by one by an integer id hashed from the
// property name. Every value is stored as a Vector4, and the typed getters only read it
// differently. Material builds its colour on such a set, while Materials passes creation and
// lookup on to the current render world.
const int kColorId = detail::HashName("_Color");
}  // namespace

int Shader::PropertyToID(std::string_view name) { return detail::HashName(name); }

const MaterialProperty* MaterialProperties::Find(int id) const {
  for (int i = 0; i < count_; ++i)
    if (items_[static_cast<std::size_t>(i)].id == id) return &items_[static_cast<std::size_t>(i)];
  return nullptr;
}

// The stored type is not checked: a property set as a vector reads back as its x component. The
// fallback is returned only when the id is absent.
float MaterialProperties::GetFloat(int id, float fallback) const {
  const MaterialProperty* p = Find(id);
  return p != nullptr ? p->value.x : fallback;
}

Color MaterialProperties::GetColor(int id, const Color& fallback) const {
  const MaterialProperty* p = Find(id);
  return p != nullptr ? Color::FromVector4(p->value) : fallback;
}

Vector4 MaterialProperties::GetVector(int id, const Vector4& fallback) const {
  const MaterialProperty* p = Find(id);
  return p != nullptr ? p->value : fallback;
}

void MaterialProperties::Remove(int id) {
  for (int i = 0; i < count_; ++i) {
    if (items_[static_cast<std::size_t>(i)].id != id) continue;
    // Closes the gap so that the used entries stay contiguous from 0 and in order: removing the
    // second of three moves the third down and leaves a count of 2.
    for (int k = i + 1; k < count_; ++k) items_[static_cast<std::size_t>(k - 1)] = items_[static_cast<std::size_t>(k)];
    --count_;
    return;
  }
}

void MaterialProperties::Set(int id, MaterialPropertyType type, const Vector4& value) {
  for (int i = 0; i < count_; ++i) {
    MaterialProperty& p = items_[static_cast<std::size_t>(i)];
    if (p.id != id) continue;
    p.type = type;
    p.value = value;
    return;
  }
  // Checked only after the search, so a full set still accepts new values for ids it already
  // holds.
  if (count_ == kCapacity) {
    Log::Error("[Material]: more than " + std::to_string(kCapacity) + " properties in one set; property id " +
               std::to_string(id) + " not kept");
    return;
  }
  items_[static_cast<std::size_t>(count_++)] = {id, type, value};
}

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}

// A material without the colour property reads as white.
Color Material::color() const { return properties_.GetColor(kColorId, Color::White()); }
void Material::SetColor(const Color& color) { SetColor(kColorId, color); }

void Material::SetTransparent(bool transparent) {
  transparent_ = transparent;
  // Raised on every call, even when the flag keeps its value, so a changed version does not prove
  // a changed flag.
  ++version_;
}

Material* Materials::Create(std::string name, std::string shader) {
  return RenderWorld::Current().CreateMaterial(std::move(name), std::move(shader));
}

Material* Materials::Find(std::string_view name) { return RenderWorld::Current().FindMaterial(name); }

}  // namespace engine
