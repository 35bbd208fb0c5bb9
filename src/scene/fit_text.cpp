// FitText: measured at one unit per em, scaled to the rectangle.
#include "scene/fit_text.h"

#include <algorithm>
#include <limits>

#include "platform/rect_transform.h"
#include "platform/text.h"
#include "platform/text_layout.h"

// Measures the text unwrapped on each LateUpdate at a fixed size, so the result does not depend on
// the current font size, and sets the font size only when the whole number changes.
void FitText::LateUpdate() {
  if (text == nullptr || text->text().empty()) return;
  const engine::RectTransform* rect = text->rectTransform();
  if (rect == nullptr) return;
  engine::TextStyle unit = text->style();
  unit.fontSize = 1.0f;
  unit.wrap = false;
  const engine::Vector2 perEm = engine::MeasureText(text->text(), unit, std::numeric_limits<float>::max());
  const engine::Vector2 size = rect->rect().size();
  float fit = size.y * heightShare;
  if (perEm.x > 0.0f) fit = std::min(fit, size.x * widthShare / perEm.x);
  const int fontSize = std::max(1, static_cast<int>(fit));
  if (fontSize != text->fontSize()) text->SetFontSize(fontSize);
}
