// Colour group membership and the colour write.
#include "presentation/color_entity.h"

#include "presentation/color_controller.h"

void ColorEntity::OnEnable() { AddColorDatabase(); }

// Registering again before the first frame catches a controller that woke after this
// entity (both built in one construction); the registry keeps one entry.
void ColorEntity::Start() { AddColorDatabase(); }

void ColorEntity::OnDisable() { RemoveFromColorDatabase(); }

void ColorEntity::AddColorDatabase() { ColorController::AddEntity(this); }

void ColorEntity::RemoveFromColorDatabase() { ColorController::RemoveEntity(this); }

void ColorEntity::SetColor(const engine::Color& color) {
  if (shaderVariableId == -1) shaderVariableId = engine::Shader::PropertyToID(shaderVariable);
  if (render != nullptr) {
    // Overrides other code put on the renderer since the last write are kept.
    render->GetPropertyBlock(block);
    block.SetColor(shaderVariableId, color);
    render->SetPropertyBlock(block);
  } else {
    block.SetColor(shaderVariableId, color);
  }
  if (image != nullptr) image->SetColor(color);
}
