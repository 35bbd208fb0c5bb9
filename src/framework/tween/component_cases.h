// Cases that animate a component: UI rectangles, images, texts, canvas groups, sprite
// renderers and audio sources. They are written against the members such a component
// offers, so any component with those members can be tweened:
//   colour      Color color() const;               void SetColor(const Color&);
//   group alpha float alpha() const;               void SetAlpha(float);
//   fill        float fillAmount() const;          void SetFillAmount(float);
//   font size   int fontSize() const;              void SetFontSize(int);
//   anchoring   Vector2 anchoredPosition() const;  void SetAnchoredPosition(const Vector2&);
//   size        Vector2 sizeDelta() const;         void SetSizeDelta(const Vector2&);
//   volume      float volume() const;              void SetVolume(float);
// and GameObject* gameObject() const, whose destruction (or the component's own) stops
// the case.
#pragma once

#include <concepts>

#include "framework/tween/property_case.h"
#include "platform/math.h"

namespace engine {
class Image;
class Text;
class CanvasGroup;
class RectTransform;
class SpriteRenderer;
class AudioSource;
}  // namespace engine

namespace Korvane {

template <class T>
concept ColorTarget = requires(T& t, const T& c, engine::Color v) {
  { c.color() } -> std::convertible_to<engine::Color>;
  t.SetColor(v);
};
template <class T>
concept AlphaTarget = requires(T& t, const T& c) {
  { c.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(0.0f);
};
template <class T>
concept FillTarget = requires(T& t, const T& c) {
  { c.fillAmount() } -> std::convertible_to<float>;
  t.SetFillAmount(0.0f);
};
template <class T>
concept FontSizeTarget = requires(T& t, const T& c) {
  { c.fontSize() } -> std::convertible_to<int>;
  t.SetFontSize(0);
};
template <class T>
concept AnchoredTarget = requires(T& t, const T& c, engine::Vector2 v) {
  { c.anchoredPosition() } -> std::convertible_to<engine::Vector2>;
  t.SetAnchoredPosition(v);
};
template <class T>
concept SizeTarget = requires(T& t, const T& c, engine::Vector2 v) {
  { c.sizeDelta() } -> std::convertible_to<engine::Vector2>;
  t.SetSizeDelta(v);
};
template <class T>
concept VolumeTarget = requires(T& t, const T& c) {
  { c.volume() } -> std::convertible_to<float>;
  t.SetVolume(0.0f);
};

namespace access {

struct GraphicColor {
  template <class T>
  static engine::Color Get(const T& t) {
    return t.color();
  }
  template <class T>
  static void Set(T& t, const engine::Color& v) {
    t.SetColor(v);
  }
};
// Alpha only: r, g and b are read again at every write.
struct GraphicAlpha {
  template <class T>
  static float Get(const T& t) {
    return t.color().a;
  }
  template <class T>
  static void Set(T& t, float a) {
    engine::Color c = t.color();
    c.a = a;
    t.SetColor(c);
  }
};
struct GroupAlpha {
  template <class T>
  static float Get(const T& t) {
    return t.alpha();
  }
  template <class T>
  static void Set(T& t, float a) {
    t.SetAlpha(a);
  }
};
// Clamped to [0, 1] after the lerp, and so is the final value.
struct FillAmount {
  template <class T>
  static float Get(const T& t) {
    return t.fillAmount();
  }
  template <class T>
  static void Set(T& t, float v) {
    t.SetFillAmount(engine::Mathf::Clamp01(v));
  }
};
struct FontSize {
  template <class T>
  static int Get(const T& t) {
    return t.fontSize();
  }
  template <class T>
  static void Set(T& t, int v) {
    t.SetFontSize(v);
  }
};
// A 3D value whose z is ignored (read as 0).
struct AnchoredPosition {
  template <class T>
  static engine::Vector3 Get(const T& t) {
    const engine::Vector2 p = t.anchoredPosition();
    return {p.x, p.y, 0.0f};
  }
  template <class T>
  static void Set(T& t, const engine::Vector3& v) {
    t.SetAnchoredPosition(engine::Vector2(v.x, v.y));
  }
};
struct SizeDelta {
  template <class T>
  static engine::Vector2 Get(const T& t) {
    return t.sizeDelta();
  }
  template <class T>
  static void Set(T& t, const engine::Vector2& v) {
    t.SetSizeDelta(v);
  }
};
struct Volume {
  template <class T>
  static float Get(const T& t) {
    return t.volume();
  }
  template <class T>
  static void Set(T& t, float v) {
    t.SetVolume(v);
  }
};

}  // namespace access

// Generic forms, for any component with the members above.
template <ColorTarget T>
using TweenCaseGraphicColor = TweenCaseProperty<T, engine::Color, access::GraphicColor>;
template <ColorTarget T>
using TweenCaseGraphicFade = TweenCaseProperty<T, float, access::GraphicAlpha>;
template <AlphaTarget T>
using TweenCaseGroupFade = TweenCaseProperty<T, float, access::GroupAlpha>;
template <FillTarget T>
using TweenCaseFill = TweenCaseProperty<T, float, access::FillAmount>;
template <FontSizeTarget T>
using TweenCaseFontSize = TweenCaseProperty<T, int, access::FontSize>;
template <AnchoredTarget T>
using TweenCaseAnchoredPosition = TweenCaseProperty<T, engine::Vector3, access::AnchoredPosition>;
template <SizeTarget T>
using TweenCaseSizeDelta = TweenCaseProperty<T, engine::Vector2, access::SizeDelta>;
template <VolumeTarget T>
using TweenCaseVolume = TweenCaseProperty<T, float, access::Volume>;

// The names the game's code uses, on the engine's components.
using TweenCaseSpriteRendererColor = TweenCaseProperty<engine::SpriteRenderer, engine::Color, access::GraphicColor>;
using TweenCaseSpriteRendererFade = TweenCaseProperty<engine::SpriteRenderer, float, access::GraphicAlpha>;
using TweenCaseImageColor = TweenCaseProperty<engine::Image, engine::Color, access::GraphicColor>;
using TweenCaseImageFade = TweenCaseProperty<engine::Image, float, access::GraphicAlpha>;
using TweenCaseImageFill = TweenCaseProperty<engine::Image, float, access::FillAmount>;
using TweenCaseTextColor = TweenCaseProperty<engine::Text, engine::Color, access::GraphicColor>;
using TweenCaseTextFade = TweenCaseProperty<engine::Text, float, access::GraphicAlpha>;
using TweenCaseTextFontSize = TweenCaseProperty<engine::Text, int, access::FontSize>;
using TweenCaseCanvasGroupFade = TweenCaseProperty<engine::CanvasGroup, float, access::GroupAlpha>;
using TweenCaseRectTransformAnchoredPosition =
    TweenCaseProperty<engine::RectTransform, engine::Vector3, access::AnchoredPosition>;
using TweenCaseRectTransformSizeScale = TweenCaseProperty<engine::RectTransform, engine::Vector2, access::SizeDelta>;
using TweenCaseAudioSourceVolume = TweenCaseProperty<engine::AudioSource, float, access::Volume>;

}  // namespace Korvane
