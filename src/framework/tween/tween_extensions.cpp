// The transform shorthands.
#include "framework/tween/tween_extensions.h"

#include <utility>

namespace Korvane::TweenExtensions {

namespace {

// Case is named at the call and Args are deduced from the trailing arguments, which is why the
// timing settings come first here and the constructor's arguments last. Forwarding keeps a moved
// argument movable, so the vector in DoPath reaches the case's constructor as an rvalue.
template <class Case, class... Args>
TweenCase* Make(float time, bool unscaledTime, TweenType tweenType, Args&&... args) {
  // From here on only the base pointer is handed back, so callers chain the settings that
  // TweenCase itself offers.
  return Begin(Tween::New<Case>(std::forward<Args>(args)...), time, unscaledTime, tweenType);
}

}  // namespace

// StartTween comes last so that the duration, clock and tick type are already set when the case
// starts. The pointer is dereferenced at once, so tweenCase must not be null; a null target is a
// different matter and is left to the case's own check.
TweenCase* Begin(TweenCase* tweenCase, float time, bool unscaledTime, TweenType tweenType) {
  return tweenCase->SetTime(time)->SetUnscaledMode(unscaledTime)->SetType(tweenType)->StartTween();
}

// The pattern for the plain shorthands below: the case class fixes what is animated, and t and end
// go to its constructor unchecked.
TweenCase* DOMove(Transform* t, Vector3 end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomPosition>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOMoveX(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomPositionX>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOMoveY(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomPositionY>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOMoveZ(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomPositionZ>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOLocalMove(Transform* t, Vector3 end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomLocalMove>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOLocalMoveX(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomLocalPositionX>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOLocalMoveY(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomLocalPositionY>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOLocalMoveZ(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomLocalPositionZ>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOScale(Transform* t, Vector3 end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomScale>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOScale(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return DOScale(t, Vector3(end), time, unscaledTime, tweenType);
}
TweenCase* DOScaleX(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomScaleX>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOScaleY(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomScaleY>(time, unscaledTime, tweenType, t, end);
}
TweenCase* DOScaleZ(Transform* t, float end, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomScaleZ>(time, unscaledTime, tweenType, t, end);
}
// The argument type picks the path. Lerping angles per component does not look for the shorter way
// round: from 350 to 10 degrees the halfway value is 180, not 0. The Quaternion overload goes to a
// separate case class.
TweenCase* DORotate(Transform* t, Vector3 eulerAngles, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomRotateAngle>(time, unscaledTime, tweenType, t, eulerAngles);
}
TweenCase* DORotate(Transform* t, Quaternion rotation, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomRotateQuaternion>(time, unscaledTime, tweenType, t, rotation);
}
TweenCase* DOLocalRotate(Transform* t, Quaternion rotation, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomLocalRotate>(time, unscaledTime, tweenType, t, rotation);
}
TweenCase* DOLocalRotate(Transform* t, Vector3 eulerAngles, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomLocalRotateAngle>(time, unscaledTime, tweenType, t, eulerAngles);
}
TweenCase* DOLookAt(Transform* t, Vector3 point, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomLookAt>(time, unscaledTime, tweenType, t, point);
}
// type stands before time in the parameter list but goes last to the constructor, after point.
TweenCase* DOLookAt2D(Transform* t, Vector3 point, LookAtType type, float time, bool unscaledTime,
                      TweenType tweenType) {
  return Make<TweenCaseTransfomLookAt2D>(time, unscaledTime, tweenType, t, point, type);
}
// The path is taken by value and then moved on, so the case gets its own points and later changes
// to the caller's vector do not reach it.
TweenCase* DoPath(Transform* t, std::vector<Vector3> path, float time, bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomDoPath>(time, unscaledTime, tweenType, t, std::move(path));
}
// The duration given to Begin must be the sum of the two phases, while the case also receives each
// phase's length to know where one ends. With 0.1 and 0.2 the case runs for 0.3 seconds in total.
// The two easings are constructor arguments as well, one per phase, rather than a SetEasing call
// on the whole case.
TweenCase* DOPushScale(Transform* t, Vector3 firstScale, Vector3 secondScale, float firstScaleTime,
                       float secondScaleTime, Ease::Type firstScaleEasing, Ease::Type secondScaleEasing,
                       bool unscaledTime, TweenType tweenType) {
  return Make<TweenCaseTransfomPushScale>(firstScaleTime + secondScaleTime, unscaledTime, tweenType, t, firstScale,
                                          secondScale, firstScaleTime, secondScaleTime, firstScaleEasing,
                                          secondScaleEasing);
}
// Uniform form: each float is widened to a Vector3 and the call ends in the overload above, which
// adds up the times.
TweenCase* DOPushScale(Transform* t, float firstScale, float secondScale, float firstScaleTime, float secondScaleTime,
                       Ease::Type firstScaleEasing, Ease::Type secondScaleEasing, bool unscaledTime,
                       TweenType tweenType) {
  return DOPushScale(t, Vector3(firstScale), Vector3(secondScale), firstScaleTime, secondScaleTime, firstScaleEasing,
                     secondScaleEasing, unscaledTime, tweenType);
}

}  // namespace Korvane::TweenExtensions
