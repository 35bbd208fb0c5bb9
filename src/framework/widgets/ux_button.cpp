// The click event of the UX buttons.
#include "framework/widgets/ux_button.h"

namespace Korvane {

void UXButtonBase::OnClick(ClickCallback /*callback*/) {
  BaseButton::OnClick([self = engine::Ref<UXButtonBase>(this)] {
    if (UXButtonBase* button = self.get()) button->onClick.Invoke();
  });
}

}  // namespace Korvane
