// Haptics: recorded everywhere, played through navigator.vibrate in the browser.
#include "platform/haptics.h"

#include <array>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// navigator.vibrate takes one duration or an on/off pattern; browsers without it
// (iOS Safari, desktops) simply have nothing to do. Before the player's first gesture
// the browser refuses it with a console message, so it is not asked then.
EM_JS(void, unpark_vibrate, (const int* pattern, int count), {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
  var values = [];
  for (var i = 0; i < count; ++i) values.push(HEAP32[(pattern >> 2) + i]);
  try { navigator.vibrate(values.length === 1 ? values[0] : values); } catch (e) {}
});
#endif

namespace engine {

namespace {

// A fixed ring, so recording a vibration never touches the heap.
struct Record {
  std::array<HapticCall, Haptics::kRecordLimit> calls{};
  std::size_t first = 0;
  std::size_t count = 0;
};

Record& Calls() {
  static Record record;
  return record;
}

void Play(HapticKind kind, const int* pattern, int count) {
  int total = 0;
  for (int i = 0; i < count; i += 2) total += pattern[i];  // even entries buzz, odd ones pause
  Record& r = Calls();
  if (r.count == r.calls.size()) {
    r.first = (r.first + 1) % r.calls.size();
    --r.count;
  }
  r.calls[(r.first + r.count) % r.calls.size()] = {kind, total};
  ++r.count;
#ifdef __EMSCRIPTEN__
  unpark_vibrate(pattern, count);
#endif
}

}  // namespace

void Haptics::LightImpact() {
  static constexpr int pattern[1] = {kLightImpactMs};
  Play(HapticKind::LightImpact, pattern, 1);
}

void Haptics::Success() { Play(HapticKind::Success, kSuccessPattern, 3); }

void Haptics::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  const int pattern[1] = {milliseconds > kMaxVibrationMs ? kMaxVibrationMs : milliseconds};
  Play(HapticKind::Vibrate, pattern, 1);
}

std::vector<HapticCall> Haptics::Take() {
  Record& r = Calls();
  std::vector<HapticCall> out;
  out.reserve(r.count);
  for (std::size_t i = 0; i < r.count; ++i) out.push_back(r.calls[(r.first + i) % r.calls.size()]);
  r.first = 0;
  r.count = 0;
  return out;
}

const char* ToString(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact: return "lightImpact";
    case HapticKind::Success: return "success";
    case HapticKind::Vibrate: return "vibrate";
  }
  return "vibrate";
}

}  // namespace engine
