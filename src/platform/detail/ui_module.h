// Engine-internal: the UI state of one App (canvases, event systems, the pointer queue
// and its facade state, sprites) and its frame hooks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/canvas_group.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/ui_camera.h"

namespace engine {

class Canvas;
class EventSystem;

// A canvas that sorts on its own, with what its hit tests and drawing need.
struct UISortRoot {
  Canvas* canvas = nullptr;
  bool overlay = true;
  int order = 0;
  float depth = 0.0f;  // camera distance of a world-space canvas's centre
  int sequence = 0;
  const UICamera* camera = nullptr;
  CanvasGroup::State groups;  // the groups above the canvas
};

// Projects through the main camera of the moment (Camera::main()).
class MainCameraView final : public UICamera {
 public:
  Vector3 WorldToScreenPoint(const Vector3& world) const override;
};

class UIModule final : public AppModule {
 public:
  UIModule();
  ~UIModule() override;
  // The module of the current App, created on first use.
  static UIModule& Get();

  void ProcessInput() override;
  void AfterLateUpdate() override;

  // Canvases from Awake until freed, in creation order.
  int AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Canvas sizes and layout groups of every active canvas; `settingsChanged` also
  // re-reads scaler and canvas settings (which are plain fields).
  void UpdateCanvases(bool settingsChanged = true);

  // Enabled event systems in enable order; the first delivers events.
  void AddEventSystem(EventSystem* system);
  void RemoveEventSystem(EventSystem* system);
  EventSystem* currentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

  // Set by UI::SetEventCamera; when null, world-space canvases use the main camera.
  const UICamera* eventCamera = nullptr;
  MainCameraView mainCameraView;

  struct Queued {
    PointerEvent event;
    int holdFrames = 0;
  };
  std::vector<Queued> queue;
  // Bumped by Input::ClearQueue, so delivery stops when a handler clears the queue.
  int queueEpoch = 0;

  // What the Input facade reports (the followed pointer).
  struct PointerState {
    bool down = false;
    bool wentDown = false;
    bool wentUp = false;
    bool cancelled = false;
    bool moved = false;
    bool followed = false;  // a pointer is being followed
    PointerSource source = PointerSource::Touch;
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};
    Vector2 delta{0.0f, 0.0f};
  };
  PointerState pointer;

  // Reused by the UI passes (hit tests, drawing).
  std::vector<UISortRoot> sortRoots;

  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<std::string> reportedMissingSprites;

 private:
  // Whether an event belongs to the followed pointer (and starts following on a press).
  bool Follow(const PointerEvent& event);
  void Deliver(const PointerEvent& event);

  std::vector<Canvas*> canvases_;
  std::vector<EventSystem*> eventSystems_;
  int nextCanvasSequence_ = 0;
  EventToken screenChanged_ = 0;
};

}  // namespace engine
