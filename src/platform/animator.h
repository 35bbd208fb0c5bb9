// Animation state machines: states with optional keyframed clips, and transitions on
// triggers (or at the end of a state), set by name or by hash. The game only fires
// triggers; what an animation does is content, built in code as an AnimatorController.
//
// Each frame, after LateUpdate (every backend): the first transition out of the current
// state (or out of "any state") whose trigger is set fires, consuming the trigger, and
// the new state starts at time 0; then the state's time advances and its clip writes
// the transforms it animates. A trigger that no transition uses stays set until one
// does or ResetTrigger clears it, as engines keep triggers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/game_object.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct AnimationKey {
  float time = 0.0f;  // seconds into the clip
  Vector3 value{0.0f};
};

// One animated property of one object, found by its path below the animator's object
// ("" is that object itself); keys in time order, interpolated linearly.
struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalEulerAngles;
  std::vector<AnimationKey> keys;
  Vector3 Evaluate(float time) const;
};

struct AnimationClip {
  float length = 0.0f;  // seconds; 0 for a state that animates nothing
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::string trigger;   // empty: taken when the state's clip has played to its end
};

class AnimatorController {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int AddState(std::string name, AnimationClip clip = {});
  void AddTransition(int from, int to, std::string trigger = {});
  // Index of the state with that name, or -1.
  int FindState(std::string_view name) const;
};

class Animator final : public Behaviour {
 public:
  static int StringToHash(std::string_view name);

  // The controller is shared, immutable, by every animator built from one template.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  bool IsTriggerSet(int hash) const;
  // Jumps to a state by name at time 0; unknown names are logged and ignored.
  void Play(std::string_view stateName);
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // The current state, for tests and tools: name ("" without a controller), its hash,
  // seconds in it, and how often each trigger was set since the animator was created.
  const std::string& currentStateName() const;
  int currentStateHash() const { return StringToHash(currentStateName()); }
  float currentStateTime() const { return stateTime_; }
  int TriggerCount(std::string_view name) const { return TriggerCount(StringToHash(name)); }
  int TriggerCount(int hash) const;

  // Advances the state machine and applies the clip; the render world calls it.
  void Advance(float deltaTime);

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  void Enter(int state);
  std::shared_ptr<const AnimatorController> controller_;
  int state_ = -1;
  float stateTime_ = 0.0f;
  float speed_ = 1.0f;
  std::vector<int> pendingTriggers_;
  std::vector<std::pair<int, int>> triggerCounts_;  // hash, times set
  int slot_ = -1;
  friend class RenderWorld;
};

}  // namespace engine
