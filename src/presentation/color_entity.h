// ColorEntity: marks a scenery object as a member of a colour group. It registers with
// the ColorController while enabled and, when recoloured, writes the colour into one
// material property of its renderer's override block (and tints a UI image if given).
#pragma once

#include <string>

#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"

class ColorEntity final : public engine::Behaviour {
 public:
  // Set by the template builder before Awake.
  std::string colorTag;          // the tag of its group
  std::string shaderVariable;    // the material colour property written, e.g. "_Color"
  engine::MeshRenderer* render = nullptr;  // the renderer coloured (its override block)
  engine::Image* image = nullptr;          // optional: a UI image given the same colour

  const std::string& ColorTag() const { return colorTag; }
  engine::MeshRenderer* Renderer() const { return render; }
  // The property id of shaderVariable: -1 until first needed, then resolved once.
  int ShaderVariableId() const { return shaderVariableId; }

  // Writes the colour into the override block and applies the block to the renderer.
  void SetColor(const engine::Color& color);
  void AddColorDatabase();
  void RemoveFromColorDatabase();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::MaterialPropertyBlock block;
  int shaderVariableId = -1;
};
