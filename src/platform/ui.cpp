// Hit testing, the draw list and the button list: one walk over the shown canvases.
#include "platform/ui.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/detail/ui_module.h"
#include "platform/graphic.h"
#include "platform/input.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "platform/ui_camera.h"

namespace engine {

namespace {

// Twice the signed area of the triangle spanned by a and b: positive when b lies counter-clockwise
// of a, so (1, 0) and (0, 1) give 1.
float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Convex quads only (rectangles under any transform and projection); edges included;
// a quad folded to a line or a point contains nothing.
bool QuadContains(const Vector2 q[4], const Vector2& p) {
  // The cross product of the diagonals is twice the quad's area. Without this exit a quad shrunk
  // to a point would contain everything, since its edges are all zero and no edge test below would
  // find a sign.
  if (Mathf::Abs(Cross(q[2] - q[0], q[3] - q[1])) < 1e-6f) return false;
  bool positive = false, negative = false;
  for (int i = 0; i < 4; ++i) {
    const float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
    positive = positive || c > 0.0f;
    negative = negative || c < 0.0f;
  }
  // Inside a convex quad the point is on the same side of all four edges. Either winding passes,
  // so mirrored rectangles work, and a point on an edge gives zero, which sets neither flag.
  return !(positive && negative);
}

// Screen corners of a rectangle drawn with `root`; false when not all are in view.
bool Project(const RectTransform* rect, const UISortRoot& root, Vector2 out[4], float* depth) {
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  float z = 0.0f;
  for (int i = 0; i < 4; ++i) {
    if (root.overlay) {
      out[i] = {corners[i].x, corners[i].y};
      continue;
    }
    // With no camera to project through, a world-space canvas yields no quads, so nothing on it is
    // hit or listed.
    if (root.camera == nullptr) return false;
    const Vector3 s = root.camera->WorldToScreenPoint(corners[i]);
    // One corner at or behind the camera rejects the whole quad. By then `out` may be partly
    // filled, while `depth` is written only on success.
    if (s.z <= 0.0f) return false;
    out[i] = {s.x, s.y};
    // Averages the four corners: distances 2, 2, 4 and 4 give 3. Overlays skip this and report 0.
    z += s.z * 0.25f;
  }
  if (depth != nullptr) *depth = z;
  return true;
}

UISortRoot RootOf(Canvas* canvas) {
  UISortRoot root;
  root.canvas = canvas;
  root.overlay = canvas->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
  root.order = canvas->sortingOrder;
  root.sequence = canvas->sequence();
  root.camera = canvas->eventCamera();
  const Transform* parent = canvas->transform()->parent();
  // Starts from the parent because Walk combines the canvas object's own group itself; starting at
  // the canvas would apply that group twice.
  root.groups = parent != nullptr ? CanvasGroup::StateOf(parent->gameObject()) : CanvasGroup::State{};
  if (!root.overlay && root.camera != nullptr) {
    const RectTransform* rect = RectTransform::Of(canvas->gameObject());
    Vector2 quad[4];
    if (rect != nullptr) Project(rect, root, quad, &root.depth);
  }
  return root;
}

// The shown canvases that sort alone, top-most first.
std::vector<UISortRoot>& SortRoots() {
  UIModule& module = UIModule::Get();
  // The list lives in the module and is rebuilt by each call, so the returned reference holds only
  // until the next one. Don't call anything that reaches SortRoots while iterating over it.
  std::vector<UISortRoot>& roots = module.sortRoots;
  roots.clear();
  for (Canvas* canvas : module.canvases())
    if (!canvas->IsDestroyPending() && canvas->sortsAlone() && canvas->isShown()) roots.push_back(RootOf(canvas));
  std::sort(roots.begin(), roots.end(), [](const UISortRoot& a, const UISortRoot& b) {
    if (a.overlay != b.overlay) return a.overlay;
    // Depth matters only between world-space canvases of equal order: order 5 at distance 10 still
    // comes before order 0 at distance 2.
    if (a.order != b.order) return a.order > b.order;
    if (!a.overlay && a.depth != b.depth) return a.depth < b.depth;
    return a.sequence > b.sequence;
  });
  return roots;
}

// What the walks need of one object.
struct Node {
  GameObject* object;
  const RectTransform* rect;  // null on a plain object inside a canvas
  const Graphic* graphic;     // live graphic, or null
};

// Depth first over what `root` draws, parents before children, with the canvas-group
// state holding on each object and its draw index. Canvases that sort alone are left
// to their own walk; disabled nested canvases hide their subtree.
template <class Visit>
void Walk(GameObject* object, const CanvasGroup::State& inherited, bool isRoot, int& index, Visit& visit) {
  if (!object->activeInHierarchy() || object->IsDestroyPending()) return;
  const RectTransform* rect = RectTransform::Of(object);
  const Canvas* nested = nullptr;
  const Graphic* graphic = nullptr;
  bool grouped = true;
  if (rect != nullptr) {
    const RectTransform::Parts& parts = rect->parts();
    nested = parts.canvas;
    graphic = parts.graphic != nullptr && parts.graphic->isActiveAndEnabled() ? parts.graphic : nullptr;
    grouped = parts.hasCanvasGroup;
  } else {
    // Without a RectTransform there are no cached parts to ask, so the canvas is looked up
    // directly and `grouped` stays true, leaving Combine to check for a group.
    nested = object->GetComponent<Canvas>();
  }
  // The root is exempt because it sorts alone by definition and would otherwise end its own walk
  // here.
  if (!isRoot && nested != nullptr && (nested->sortsAlone() || !nested->isActiveAndEnabled())) return;
  const CanvasGroup::State state = grouped ? CanvasGroup::Combine(inherited, object) : inherited;
  // `index` is shared by reference through the recursion: the root gets 0, its first child 1, that
  // child's child 2, the root's second child 3. Objects without a graphic use up a number too. A
  // visitor that returns early skips only this node, not its children.
  visit(Node{object, rect, graphic}, state, index++);
  for (Transform* child : object->transform()->children()) Walk(child->gameObject(), state, false, index, visit);
}

template <class Visit>
void WalkRoot(const UISortRoot& root, Visit&& visit) {
  int index = 0;
  Walk(root.canvas->gameObject(), root.groups, true, index, visit);
}

Color DrawnColor(const Graphic* graphic, const CanvasGroup::State& state) {
  Color c = graphic->color() * graphic->tint();
  c.a *= state.alpha;
  return c;
}

// Whether anything of `object`'s subtree is drawn with some alpha.
bool SubtreeDrawn(const GameObject* object, const CanvasGroup::State& state) {
  // `state` must already include the group on `object`; the recursion combines each child's group
  // before descending. Unlike Walk, this also enters enabled nested canvases that sort alone.
  if (!object->activeInHierarchy()) return false;
  if (const RectTransform* rect = RectTransform::Of(object)) {
    const Graphic* graphic = rect->parts().graphic;
    if (graphic != nullptr && graphic->isActiveAndEnabled() && DrawnColor(graphic, state).a > 0.0f) return true;
  }
  for (const Transform* child : object->transform()->children()) {
    const GameObject* c = child->gameObject();
    if (const Canvas* nested = c->GetComponent<Canvas>(); nested != nullptr && !nested->isActiveAndEnabled()) continue;
    if (SubtreeDrawn(c, CanvasGroup::Combine(state, c))) return true;
  }
  return false;
}

Rect QuadBounds(const Vector2 q[4]) {
  // Axis-aligned, so a turned quad gets a larger box: corners (0, 5), (5, 0), (10, 5), (5, 10)
  // give a 10 by 10 rectangle at the origin.
  Vector2 lo = q[0], hi = q[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, q[i]);
    hi = glm::max(hi, q[i]);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void UI::SetEventCamera(const UICamera* camera) { UIModule::Get().eventCamera = camera; }
const UICamera* UI::eventCamera() { return UIModule::Get().eventCamera; }

void UI::Raycast(const Vector2& screenPosition, std::vector<RaycastResult>& out) {
  out.clear();
  for (const UISortRoot& root : SortRoots()) {
    // Marks where this canvas's hits begin, so the sort below reorders only those. Indices restart
    // at 0 for each root and can't be compared across canvases.
    const std::size_t first = out.size();
    WalkRoot(root, [&](const Node& node, const CanvasGroup::State& state, int index) {
      // Alpha isn't tested, so a fully transparent graphic can still be hit. A non-null graphic
      // implies a non-null rect, which Project needs.
      if (!state.blocksRaycasts || node.graphic == nullptr || !node.graphic->raycastTarget()) return;
      Vector2 quad[4];
      float depth = 0.0f;
      if (!Project(node.rect, root, quad, &depth) || !QuadContains(quad, screenPosition)) return;
      RaycastResult hit;
      hit.gameObject = node.object;
      hit.canvas = root.canvas;
      hit.distance = depth;
      hit.sortingOrder = root.order;
      hit.depth = index;
      hit.screenPosition = screenPosition;
      out.push_back(hit);
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  }
}

void UI::CollectDrawList(std::vector<UIDrawItem>& out) {
  out.clear();
  const std::vector<UISortRoot>& roots = SortRoots();
  // Roots are sorted top-most first, while drawing needs the bottom first so that later items
  // cover earlier ones.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    WalkRoot(*it, [&](const Node& node, const CanvasGroup::State& state, int) {
      if (node.graphic == nullptr) return;
      const Color color = DrawnColor(node.graphic, state);
      if (color.a <= 0.0f) return;
      UIDrawItem item;
      item.graphic = node.graphic;
      item.canvas = it->canvas;
      item.color = color;
      node.rect->GetWorldCorners(item.corners);
      out.push_back(item);
    });
  }
}

bool UI::ScreenQuad(const RectTransform* rect, Vector2 out[4]) {
  // Only the mode and camera are filled in, as Project reads nothing else from the root.
  const Canvas* canvas = rect->gameObject()->GetComponentInParent<Canvas>();
  UISortRoot root;
  if (canvas != nullptr) {
    root.overlay = canvas->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
    root.camera = canvas->eventCamera();
  }
  return Project(rect, root, out, nullptr);
}

Rect UI::ScreenRect(const RectTransform* rect) {
  Vector2 quad[4];
  // An empty rectangle stands for a failed projection; call ScreenQuad to tell the two apart.
  return ScreenQuad(rect, quad) ? QuadBounds(quad) : Rect{};
}

namespace {

// The screen bounds of a node's rectangle when it is drawn and meets the screen by at
// least a pixel each way (a control parked against an edge, whose rectangle meets the
// screen only by rounding, is not on screen).
bool OnScreen(const Node& node, const UISortRoot& root, const CanvasGroup::State& state, Rect& bounds) {
  Vector2 quad[4];
  // The subtree is checked, not just the node, so a control with no graphic of its own counts when
  // a child is drawn.
  if (!Project(node.rect, root, quad, nullptr) || !SubtreeDrawn(node.object, state)) return false;
  bounds = QuadBounds(quad);
  const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // Overlap is the nearer right edge minus the further left one, negative when they are apart. On
  // a screen 800 wide, bounds from 799.5 to 900 overlap by 0.5 and are rejected.
  const float seenW = Mathf::Min(bounds.xMax(), screen.xMax()) - Mathf::Max(bounds.xMin(), screen.xMin());
  const float seenH = Mathf::Min(bounds.yMax(), screen.yMax()) - Mathf::Max(bounds.yMin(), screen.yMin());
  return bounds.width > 0.0f && bounds.height > 0.0f && seenW >= 1.0f && seenH >= 1.0f;
}

}  // namespace

void UI::ListButtons(std::vector<UIButtonInfo>& out) {
  out.clear();
  // Must come before the walk so the corners reflect the current layout. Raycast and
  // CollectDrawList don't do this themselves.
  Canvas::ForceUpdateCanvases();
  for (const UISortRoot& root : SortRoots()) {
    WalkRoot(root, [&](const Node& node, const CanvasGroup::State& state, int) {
      if (!state.interactable || state.alpha <= 0.0f || node.rect == nullptr) return;
      bool pressable = false;
      for (const auto& component : node.object->components()) {
        // IPressable is not a base of the component type, hence the dynamic cast across. One live,
        // pressable component is enough.
        const auto* control = dynamic_cast<const IPressable*>(component.get());
        pressable = pressable || (control != nullptr && component->isActiveAndEnabled() && control->IsPressable());
      }
      Rect bounds;
      if (!pressable || !OnScreen(node, root, state, bounds)) return;
      out.push_back({node.object->transform()->Path(), bounds, node.object, false});
    });
  }
  // A second pass, because Raycast rebuilds the root list that the loop above iterates over.
  std::vector<RaycastResult> hits;
  for (UIButtonInfo& info : out) {
    Raycast(info.screenRect.center(), hits);
    info.topMost = !hits.empty() && hits.front().gameObject->transform()->IsChildOf(info.object->transform());
  }
}

void UI::ListTexts(std::vector<UITextInfo>& out) {
  out.clear();
  Canvas::ForceUpdateCanvases();
  for (const UISortRoot& root : SortRoots()) {
    WalkRoot(root, [&](const Node& node, const CanvasGroup::State& state, int) {
      if (state.alpha <= 0.0f || node.rect == nullptr) return;
      const auto* label = node.object->GetComponent<Text>();
      Rect bounds;
      // The text's own alpha is tested here because OnScreen would also accept a label whose
      // children alone are visible.
      if (label == nullptr || !label->isActiveAndEnabled() || label->text().empty() || label->color().a <= 0.0f ||
          !OnScreen(node, root, state, bounds))
        return;
      out.push_back({node.object->transform()->Path(), label->text(), bounds});
    });
  }
}

bool UI::FindButton(std::string_view path, UIButtonInfo& out) {
  std::vector<UIButtonInfo> buttons;
  ListButtons(buttons);
  for (UIButtonInfo& info : buttons) {
    // When several controls share a path, the first in list order wins. `out` is left untouched if
    // none matches.
    if (info.name == path) {
      out = std::move(info);
      return true;
    }
  }
  return false;
}

bool UI::PressButton(std::string_view path) {
  UIButtonInfo info;
  if (!FindButton(path, info)) return false;
  // A true result means the tap was queued, not that it reached the control; `topMost` tells
  // whether something covers the centre.
  Input::QueueTap(info.screenRect.center());
  return true;
}

}  // namespace engine
