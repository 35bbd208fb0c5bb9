// Animator state machines and keyframed clips.
#include "platform/animator.h"

#include <algorithm>

#include "platform/detail/name_hash.h"
#include "platform/detail/render_world.h"
#include "platform/log.h"

namespace engine {

// Needs keys in ascending time, since the scan stops at the first key not earlier than time.
// Outside the keys the nearest end value holds. With keys at 0 and 2, time 0.5 gives a quarter of
// the way. Two keys at one time make a jump: the earlier value at that instant, the later one just
// after.
Vector3 AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return Vector3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& b = keys[i];
    if (time > b.time) continue;
    const AnimationKey& a = keys[i - 1];
    const float span = b.time - a.time;
    return span > 0.0f ? LerpUnclamped(a.value, b.value, (time - a.time) / span) : b.value;
  }
  return keys.back().value;
}

int AnimatorController::AddState(std::string name, AnimationClip clip) {
  states.push_back({std::move(name), std::move(clip), 1.0f});
  return static_cast<int>(states.size()) - 1;
}

// Order matters, as Advance takes the first transition that fits. An empty trigger means the
// transition waits for the clip to end.
void AnimatorController::AddTransition(int from, int to, std::string trigger) {
  transitions.push_back({from, to, std::move(trigger)});
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::StringToHash(std::string_view name) { return detail::HashName(name); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  pendingTriggers_.clear();
  Enter(controller_ != nullptr ? controller_->defaultState : -1);
}

// Keeps state_ either -1 or a valid index, which Advance and currentStateName rely on. Entering
// the current state again restarts it.
void Animator::Enter(int state) {
  const bool known = controller_ != nullptr && state >= 0 && state < static_cast<int>(controller_->states.size());
  state_ = known ? state : -1;
  stateTime_ = 0.0f;
}

// Two calls before the next Advance count as 2 but leave one pending trigger, so they cause one
// transition.
void Animator::SetTrigger(int hash) {
  auto count = std::find_if(triggerCounts_.begin(), triggerCounts_.end(), [hash](const auto& c) { return c.first == hash; });
  if (count == triggerCounts_.end()) triggerCounts_.emplace_back(hash, 1);
  else ++count->second;
  if (!IsTriggerSet(hash)) pendingTriggers_.push_back(hash);
}

void Animator::ResetTrigger(int hash) { std::erase(pendingTriggers_, hash); }

bool Animator::IsTriggerSet(int hash) const {
  return std::find(pendingTriggers_.begin(), pendingTriggers_.end(), hash) != pendingTriggers_.end();
}

int Animator::TriggerCount(int hash) const {
  for (const auto& [h, count] : triggerCounts_)
    if (h == hash) return count;
  return 0;
}

// Jumps without a transition and leaves pending triggers in place. An unknown name changes nothing
// but the log.
void Animator::Play(std::string_view stateName) {
  const int state = controller_ != nullptr ? controller_->FindState(stateName) : -1;
  if (state < 0) {
    Log::Warning("[Animator]: no state \"" + std::string(stateName) + "\" on \"" + name() + "\"");
    return;
  }
  Enter(state);
}

const std::string& Animator::currentStateName() const {
  // Static because the function returns a reference that must outlive the call.
  static const std::string kNone;
  return state_ >= 0 ? controller_->states[static_cast<std::size_t>(state_)].name : kNone;
}

void Animator::Advance(float deltaTime) {
  if (state_ < 0) return;
  const AnimatorController& c = *controller_;
  for (const AnimatorTransition& transition : c.transitions) {
    if (transition.from != AnimatorTransition::kAnyState && transition.from != state_) continue;
    if (transition.trigger.empty()) {
      const AnimationClip& clip = c.states[static_cast<std::size_t>(state_)].clip;
      // A looping clip never ends, so it can be left only by a trigger or by Play.
      if (clip.loop || stateTime_ < clip.length) continue;
    } else {
      const int hash = StringToHash(transition.trigger);
      if (!IsTriggerSet(hash)) continue;
      // Used up only by the transition that fires; a trigger that no transition accepts yet stays
      // pending.
      ResetTrigger(hash);
    }
    Enter(transition.to);
    // At most one transition per call, so a chain of states takes one call for each link.
    break;
  }
  // The transition may have led to an index with no state.
  if (state_ < 0) return;
  const AnimatorState& state = c.states[static_cast<std::size_t>(state_)];
  stateTime_ += deltaTime * speed_ * state.speed;
  const AnimationClip& clip = state.clip;
  // Checked after the time has moved on, so a clip without tracks still works as a timed wait.
  if (clip.tracks.empty()) return;
  // At time 5 a clip of length 2 samples 1 if it loops and holds at 2 if not. A loop of zero
  // length takes the second branch, so Repeat never gets a zero length.
  const float t = clip.loop && clip.length > 0.0f ? Mathf::Repeat(stateTime_, clip.length)
                                                  : Mathf::Min(stateTime_, clip.length);
  for (const AnimationTrack& track : clip.tracks) {
    Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
    if (target == nullptr) continue;
    const Vector3 value = track.Evaluate(t);
    switch (track.property) {
      case AnimatedProperty::LocalPosition: target->SetLocalPosition(value); break;
      case AnimatedProperty::LocalEulerAngles: target->SetLocalEulerAngles(value); break;
      case AnimatedProperty::LocalScale: target->SetLocalScale(value); break;
    }
  }
}

void Animator::OnEnable() { RenderWorld::Current().Add(*this); }

void Animator::OnDisable() {
  RenderWorld::Current().Remove(*this);
  // As engines rebind an animator: back to the default state when seen again.
  pendingTriggers_.clear();
  Enter(controller_ != nullptr ? controller_->defaultState : -1);
}

}  // namespace engine
