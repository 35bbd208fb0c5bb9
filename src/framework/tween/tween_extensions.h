// TweenExtensions: the shorthands that make, configure and start a case on the thing to
// animate, e.g.
//   TweenHandle pop = TweenExtensions::DOScale(transform(), 1.0f, 0.35f)
//                         ->SetEasing(Ease::Type::BackOut)
//                         ->OnComplete([this] { ... });
// Every shorthand does SetTime(time), SetUnscaledMode(unscaledTime), SetType(tweenType)
// and StartTween(), and returns the started case. A null target gives a case that is
// killed on its first tick.
#pragma once

#include <functional>
#include <vector>

#include "framework/tween/component_cases.h"
#include "framework/tween/transform_cases.h"
#include "framework/tween/tween.h"
#include "framework/tween/value_cases.h"

namespace Korvane::TweenExtensions {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// SetTime, SetUnscaledMode, SetType, StartTween.
TweenCase* Begin(TweenCase* tweenCase, float time, bool unscaledTime, TweenType tweenType);

// Transforms.
TweenCase* DOMove(Transform* t, Vector3 end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update);
// One call makes one case for one axis. Moving along two axes with different durations takes two
// calls, and each returned case has to be kept or stopped separately.
TweenCase* DOMoveX(Transform* t, float end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update);
TweenCase* DOMoveY(Transform* t, float end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update);
TweenCase* DOMoveZ(Transform* t, float end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update);
// The defaults for unscaledTime and tweenType exist only in these declarations; the definitions
// take every argument. Changing a default here therefore affects callers once they are recompiled.
TweenCase* DOLocalMove(Transform* t, Vector3 end, float time, bool unscaledTime = false,
                       TweenType tweenType = TweenType::Update);
TweenCase* DOLocalMoveX(Transform* t, float end, float time, bool unscaledTime = false,
                        TweenType tweenType = TweenType::Update);
TweenCase* DOLocalMoveY(Transform* t, float end, float time, bool unscaledTime = false,
                        TweenType tweenType = TweenType::Update);
TweenCase* DOLocalMoveZ(Transform* t, float end, float time, bool unscaledTime = false,
                        TweenType tweenType = TweenType::Update);
// Overloaded on the end value: a Vector3 sets the axes separately, a single float sets them alike.
TweenCase* DOScale(Transform* t, Vector3 end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update);
// (v, v, v)
TweenCase* DOScale(Transform* t, float end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update);
TweenCase* DOScaleX(Transform* t, float end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update);
TweenCase* DOScaleY(Transform* t, float end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update);
TweenCase* DOScaleZ(Transform* t, float end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update);
// Euler angles in degrees, lerped per component.
TweenCase* DORotate(Transform* t, Vector3 eulerAngles, float time, bool unscaledTime = false,
                    TweenType tweenType = TweenType::Update);
// Takes a finished rotation instead of angles, and is served by a different case class from the
// Euler overload.
TweenCase* DORotate(Transform* t, Quaternion rotation, float time, bool unscaledTime = false,
                    TweenType tweenType = TweenType::Update);
TweenCase* DOLocalRotate(Transform* t, Quaternion rotation, float time, bool unscaledTime = false,
                         TweenType tweenType = TweenType::Update);
// Euler counterpart of the overload above; the angles go to the case as they are, without being
// turned into a Quaternion here.
TweenCase* DOLocalRotate(Transform* t, Vector3 eulerAngles, float time, bool unscaledTime = false,
                         TweenType tweenType = TweenType::Update);
// point is passed by value, so the case works with the position as it was at the call. If the
// thing looked at moves afterwards, a new call is needed.
TweenCase* DOLookAt(Transform* t, Vector3 point, float time, bool unscaledTime = false,
                    TweenType tweenType = TweenType::Update);
// type has no default and comes before time, so the argument order differs from that of DOLookAt.
TweenCase* DOLookAt2D(Transform* t, Vector3 point, LookAtType type, float time, bool unscaledTime = false,
                      TweenType tweenType = TweenType::Update);
// Pass the vector with std::move when it is no longer needed; otherwise the call copies it once.
TweenCase* DoPath(Transform* t, std::vector<Vector3> path, float time, bool unscaledTime = false,
                  TweenType tweenType = TweenType::Update);
// Duration = firstScaleTime + secondScaleTime.
TweenCase* DOPushScale(Transform* t, Vector3 firstScale, Vector3 secondScale, float firstScaleTime,
                       float secondScaleTime, Ease::Type firstScaleEasing = Ease::Type::Linear,
                       Ease::Type secondScaleEasing = Ease::Type::Linear, bool unscaledTime = false,
                       TweenType tweenType = TweenType::Update);
// The easings come before unscaledTime in the defaults, so a caller who wants unscaled time has to
// write out both easings first.
TweenCase* DOPushScale(Transform* t, float firstScale, float secondScale, float firstScaleTime, float secondScaleTime,
                       Ease::Type firstScaleEasing = Ease::Type::Linear,
                       Ease::Type secondScaleEasing = Ease::Type::Linear, bool unscaledTime = false,
                       TweenType tweenType = TweenType::Update);

// UI rectangles: anchored position (z ignored), size.
template <AnchoredTarget T>
TweenCase* DOAnchoredPosition(T* rect, Vector3 end, float time, bool unscaledTime = false,
                              TweenType tweenType = TweenType::Update) {
  // The templates call Begin directly because the Make helper is local to the .cpp file. T is
  // deduced from the pointer's static type, so a null target must be a typed pointer; a bare
  // nullptr gives nothing to deduce from.
  return Begin(Tween::New<TweenCaseAnchoredPosition<T>>(rect, end), time, unscaledTime, tweenType);
}
// End size = current size x factor.
template <SizeTarget T>
TweenCase* DOSizeScale(T* rect, float factor, float time, bool unscaledTime = false,
                       TweenType tweenType = TweenType::Update) {
  // The size is read once, at the call, and the end is fixed from it: (200, 50) with factor 1.5
  // ends at (300, 75). Calling again while such a tween is running multiplies the size reached so
  // far, not the original one. The null test is needed because sizeDelta() is called here, before
  // the case can check its target; the zero size is only a placeholder.
  const engine::Vector2 end = rect != nullptr ? rect->sizeDelta() * factor : engine::Vector2(0.0f);
  // A null rect is still passed on, so the caller gets a case to chain on, as with the other
  // shorthands.
  return Begin(Tween::New<TweenCaseSizeDelta<T>>(rect, end), time, unscaledTime, tweenType);
}
// End size = (size.x, size.y).
template <SizeTarget T>
TweenCase* DOSize(T* rect, Vector3 size, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update) {
  // Only x and y are used; size.z is dropped. Unlike DOSizeScale, nothing is read from rect here,
  // so no null test is needed.
  return Begin(Tween::New<TweenCaseSizeDelta<T>>(rect, engine::Vector2(size.x, size.y)), time, unscaledTime, tweenType);
}

// Sprite renderers, images, texts: RGBA colour; alpha alone.
template <ColorTarget T>
TweenCase* DOColor(T* graphic, engine::Color end, float time, bool unscaledTime = false,
                   TweenType tweenType = TweenType::Update) {
  // end carries its own alpha, so a colour meant only as a tint must repeat the alpha the graphic
  // should finish with.
  return Begin(Tween::New<TweenCaseGraphicColor<T>>(graphic, end), time, unscaledTime, tweenType);
}
// Graphics fade their colour's alpha; canvas groups their group alpha.
template <class T>
  requires ColorTarget<T> || AlphaTarget<T>
TweenCase* DOFade(T* target, float alpha, float time, bool unscaledTime = false,
                  TweenType tweenType = TweenType::Update) {
  // The choice is made at compile time, and only the chosen case is instantiated for T, so a
  // canvas group need not offer colour access. A type that meets both constraints takes the colour
  // branch.
  if constexpr (ColorTarget<T>)
    return Begin(Tween::New<TweenCaseGraphicFade<T>>(target, alpha), time, unscaledTime, tweenType);
  else
    return Begin(Tween::New<TweenCaseGroupFade<T>>(target, alpha), time, unscaledTime, tweenType);
}
// The end size is an int, so a fractional argument is cut to a whole number at the call.
template <FontSizeTarget T>
TweenCase* DOFontSize(T* text, int end, float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update) {
  return Begin(Tween::New<TweenCaseFontSize<T>>(text, end), time, unscaledTime, tweenType);
}
// Audio sources.
template <VolumeTarget T>
TweenCase* DOVolume(T* source, float end, float time, bool unscaledTime = false,
                    TweenType tweenType = TweenType::Update) {
  // end is handed over as given; no range is applied here.
  return Begin(Tween::New<TweenCaseVolume<T>>(source, end), time, unscaledTime, tweenType);
}

// action(start, end, eased progress) every tick; the object is not used.
template <class T>
TweenCase* DOAction(const void* /*object*/, std::function<void(T, T, float)> action, T startValue, T resultValue,
                    float time, bool unscaledTime = false, TweenType tweenType = TweenType::Update) {
  // TweenCaseAction's Validate returns true unconditionally, so destroying the object passed in
  // does not end the case. Whatever the action captures must outlive the tween, or the caller must
  // stop it. T is deduced from the action and from both values, so they have to agree; a lambda
  // needs T spelled out, as in DOAction<float>(...), to convert to std::function.
  return Begin(Tween::New<TweenCaseAction<T>>(std::move(action), startValue, resultValue), time, unscaledTime,
               tweenType);
}

}  // namespace Korvane::TweenExtensions
