// The transform cases that are more than one property lerp.
#include "framework/tween/transform_cases.h"

#include <utility>

namespace Korvane {

using engine::Mathf;
using engine::Vector3;

// These cases animate a transform towards a look-at point, along a route, or through two scales.
// Each constructor records the target's starting pose; on each tick the runner calls Validate,
// NextState and Invoke, which turns the current state into a pose, and on completion
// DefaultComplete writes the end pose exactly. A null target leaves parentObject unset, so
// Validate must pass before Invoke may dereference tweenObject.
TweenCaseTransfomLookAt::TweenCaseTransfomLookAt(engine::Transform* target, Vector3 point)
    : TweenCaseFunction(target, point) {
  if (target != nullptr) startValue = target->position();
}

void TweenCaseTransfomLookAt::Invoke() {
  tweenObject->LookAt(engine::LerpUnclamped(startValue, resultValue, Interpolate(state)), engine::vec3::up);
}

void TweenCaseTransfomLookAt::DefaultComplete() { tweenObject->LookAt(resultValue, engine::vec3::up); }

TweenCaseTransfomLookAt2D::TweenCaseTransfomLookAt2D(engine::Transform* target, Vector3 point, LookAtType lookType)
    : TweenCaseFunction(target, point), type(lookType) {
  if (target == nullptr) return;
  startValue = target->eulerAngles();
  // The angle is fixed here, from the position at construction. A point straight above gives Atan2
  // 90 degrees: Up subtracts 90 and turns the object to 0, while the other look types keep 90.
  const Vector3 direction = engine::Normalized(point - target->position());
  rotationZ = Mathf::Atan2(direction.y, direction.x) * 57.29578f;
  if (type == LookAtType::Up) rotationZ -= 90.0f;
}

void TweenCaseTransfomLookAt2D::Invoke() {
  // The angles are lerped as plain numbers, and x and y are written as 0 whatever the start
  // rotation held.
  tweenObject->SetRotation(engine::Euler(0.0f, 0.0f, Mathf::Lerp(startValue.z, rotationZ, Interpolate(state))));
}

void TweenCaseTransfomLookAt2D::DefaultComplete() { tweenObject->SetRotation(engine::Euler(0.0f, 0.0f, rotationZ)); }

TweenCaseTransfomDoPath::TweenCaseTransfomDoPath(engine::Transform* target, std::vector<Vector3> points)
    : tweenObject(target), path(std::move(points)) {
  if (target == nullptr) return;
  parentObject = target->gameObject();
  startValue = target->position();
  maxStateValues.resize(path.size());
  float total = 0.0f;
  for (std::size_t k = 0; k < path.size(); ++k) {
    // Lengths 3 and 1 give running totals 3 and 4, which the division below turns into shares 0.75
    // and 1.
    total += engine::Distance(k == 0 ? startValue : path[k - 1], path[k]);
    maxStateValues[k] = total;
  }
  // A route of no length has nothing to share out: every point is reached at once.
  for (float& share : maxStateValues) share = total > 0.0f ? share / total : 1.0f;
}

void TweenCaseTransfomDoPath::UpdateIndex() {
  const int count = static_cast<int>(maxStateValues.size());
  // State 1 is below no share, so the last segment is the fallback. An empty path would give -1,
  // which is why Invoke returns before calling this.
  index = count - 1;
  for (int k = 0; k < count; ++k) {
    if (state < maxStateValues[static_cast<std::size_t>(k)]) {
      index = k;
      break;
    }
  }
}

void TweenCaseTransfomDoPath::Invoke() {
  if (path.empty()) return;
  UpdateIndex();
  const auto i = static_cast<std::size_t>(index);
  const Vector3 from = index == 0 ? startValue : path[i - 1];
  const float low = index == 0 ? 0.0f : maxStateValues[i - 1];
  // With shares 0.75 and 1, state 0.875 falls in segment 1 and gives a local progress of 0.5.
  const float local = Mathf::InverseLerp(low, maxStateValues[i], state);
  tweenObject->SetPosition(engine::LerpUnclamped(from, path[i], Interpolate(local)));
}

void TweenCaseTransfomDoPath::DefaultComplete() {
  if (!path.empty()) tweenObject->SetPosition(path.back());
}

TweenCaseTransfomPushScale::TweenCaseTransfomPushScale(engine::Transform* target, Vector3 firstScale,
                                                       Vector3 secondScale, float firstScaleTime,
                                                       float secondScaleTime, Ease::Type firstEasing,
                                                       Ease::Type secondEasing)
    : tweenObject(target),
      firstScaleValue(firstScale),
      secondScaleValue(secondScale),
      firstTime(firstScaleTime),
      secondTime(secondScaleTime),
      firstScaleEasing(firstEasing),
      secondScaleEasing(secondEasing) {
  if (target == nullptr) return;
  parentObject = target->gameObject();
  startValue = target->localScale();
}

void TweenCaseTransfomPushScale::Invoke() {
  // The first stage runs up to firstTime and the second from there to delay. With firstTime 0.2
  // and delay 0.5, state 0.7 is 0.35 seconds, halfway through the second stage.
  relativeState = delay * state;
  if (relativeState <= firstTime) {
    const float e = Ease::Interpolate(Mathf::InverseLerp(0.0f, firstTime, relativeState), firstScaleEasing);
    tweenObject->SetLocalScale(engine::LerpUnclamped(startValue, firstScaleValue, e));
  } else {
    const float e = Ease::Interpolate(Mathf::InverseLerp(firstTime, delay, relativeState), secondScaleEasing);
    tweenObject->SetLocalScale(engine::LerpUnclamped(firstScaleValue, secondScaleValue, e));
  }
}

void TweenCaseTransfomPushScale::DefaultComplete() { tweenObject->SetLocalScale(secondScaleValue); }

}  // namespace Korvane
