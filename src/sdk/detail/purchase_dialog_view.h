// Engine-internal: the simulated store's confirm/cancel dialog, on a top-most canvas
// "PurchaseDialog" kept across scene loads: the game's own confirmation of a purchase,
// with the product, its price, Buy and Cancel (where there is no platform store, no
// payment is taken).
#pragma once

#include "platform/object.h"
#include "sdk/purchase_service.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace engine::purchasing::detail {

class PurchaseDialogView {
 public:
  ~PurchaseDialogView();
  // Shows the dialog for `product`, or hides it when null.
  void Show(const Product* product);

 private:
  void Build();
  Ref<GameObject> root_;
  Ref<Text> product_;
  Ref<Text> price_;
};

}  // namespace engine::purchasing::detail
