// Canvas modes, scale factors and the placement of root canvases.
#include "platform/canvas.h"

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/canvas_scaler.h"
#include "platform/detail/ui_module.h"
#include "platform/rect_transform.h"

namespace engine {

namespace {

// Canvas queries climb the transform hierarchy on each call: rootCanvas follows ParentCanvas to
// the outermost canvas, and render mode, scale factor and event camera are read from that root, so
// reparenting needs no bookkeeping. The search starts at the parent, so a canvas does not find
// itself. Awake registers with the UI module, makes sure there is a RectTransform, and ends in
// PlaceRoot, which acts only on a driving root.
const Canvas* ParentCanvas(const Canvas* canvas) {
  const Transform* parent = canvas->transform()->parent();
  return parent != nullptr ? parent->gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace

void Canvas::Awake() {
  sequence_ = UIModule::Get().AddCanvas(this);
  RectTransform* rt = RectTransform::Of(gameObject());
  if (rt == nullptr) rt = gameObject()->AddComponent<RectTransform>();
  rt->SetDrivingCanvas(this);
  PlaceRoot();
}

// Without a module there is nothing to unregister from, but rectangle sizes are still invalidated.
Canvas::~Canvas() {
  if (auto* module = App::Module<UIModule>()) module->RemoveCanvas(this);
  RectTransform::InvalidateSizes();
}

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* canvas = this;
  while (const Canvas* parent = ParentCanvas(canvas)) canvas = parent;
  return const_cast<Canvas*>(canvas);
}

RenderMode Canvas::effectiveRenderMode() const { return rootCanvas()->renderMode; }

const CanvasScaler* Canvas::scaler() const {
  if (const CanvasScaler* found = scaler_.get()) return found;
  const std::size_t count = gameObject()->components().size();
  // The count starts at the largest size_t, so the first call looks; after that a canvas without a
  // scaler repeats the search only when the number of components changes.
  if (count != scannedComponents_) {
    scannedComponents_ = count;
    scaler_ = GetComponent<CanvasScaler>();
  }
  return scaler_.get();
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
  const CanvasScaler* scaler = root->scaler();
  if (scaler == nullptr || !scaler->isActiveAndEnabled()) return 1.0f;
  return scaler->ScaleFactorFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

bool Canvas::drivesRect() const { return renderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas(); }

// A 1600x1200 screen with a factor of 2 gives 800x600 canvas units.
Vector2 Canvas::screenRectSize() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isShown() const {
  if (!gameObject()->activeInHierarchy()) return false;
  for (const Transform* t = transform(); t != nullptr; t = t->parent())
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && !c->isActiveAndEnabled()) return false;
  return true;
}

const UICamera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode != RenderMode::WorldSpace) return nullptr;
  // The canvas's own camera wins, then the module's; the main camera view is returned only while a
  // main camera exists.
  if (root->worldCamera != nullptr) return root->worldCamera;
  UIModule& module = UIModule::Get();
  if (module.eventCamera != nullptr) return module.eventCamera;
  return Camera::main() != nullptr ? &module.mainCameraView : nullptr;
}

void Canvas::PlaceRoot() {
  if (!drivesRect()) return;
  RectTransform* rt = RectTransform::Of(gameObject());
  if (rt == nullptr) return;
  // The position below is the screen centre, so any other pivot would shift the rectangle off the
  // screen.
  if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
  Transform* t = transform();
  const float s = scaleFactor();
  t->SetPosition({static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f});
  t->SetRotation(kQuaternionIdentity);
  t->SetLocalScale({s, s, s});
}

void Canvas::ForceUpdateCanvases() { UIModule::Get().UpdateCanvases(); }

}  // namespace engine
