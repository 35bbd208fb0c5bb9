// The simulated store's purchase dialog.
#include "sdk/detail/purchase_dialog_view.h"

#include "platform/game_object.h"
#include "platform/overlay_builder.h"
#include "platform/scene_manager.h"

namespace engine::purchasing::detail {

using overlay::At;

namespace {

// Shows one purchase at a time on a canvas that is built when the first product arrives and is
// afterwards only switched on and off. The buttons call SimulatedStore::Confirm and Cancel; the
// store then clears its waiting product and hides the dialog by calling Show with null.
constexpr int kSortingOrder = 30001;  // above the ad network's screens
const Color kPrice{1.0f, 0xC3 / 255.0f, 0.0f, 1.0f};

}  // namespace

// The canvas outlives scene loads, so its owner destroys it; root_ is null if no product was ever
// shown.
PurchaseDialogView::~PurchaseDialogView() {
  if (GameObject* root = root_.get()) Object::Destroy(root);
}

void PurchaseDialogView::Build() {
  Canvas* canvas = overlay::MakeCanvas("PurchaseDialog", kSortingOrder);
  GameObject* root = canvas->gameObject();
  SceneManager::DontDestroyOnLoad(root);
  // Show takes a set root_ as the sign that the dialog and its labels exist.
  root_ = root;
  RectTransform* dim = overlay::MakeFill("Dim", root->transform(), overlay::kDim);
  RectTransform* panel =
      overlay::MakePanel("Panel", dim->transform(), At({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 760.0f}), overlay::kModalPanel);
  overlay::MakeLabel("Title", panel->transform(), At({0.5f, 1.0f}, {0.0f, -110.0f}, {820.0f, 110.0f}),
                     "Confirm purchase", 60);
  product_ = overlay::MakeLabel("Product", panel->transform(), At({0.5f, 0.5f}, {0.0f, 90.0f}, {820.0f, 110.0f}), "", 52);
  Text* price = overlay::MakeLabel("Price", panel->transform(), At({0.5f, 0.5f}, {0.0f, -20.0f}, {820.0f, 100.0f}), "", 64);
  price->SetColor(kPrice);
  price_ = price;
  Button* confirm = overlay::MakeButton("ConfirmButton", panel->transform(),
                                        At({0.5f, 0.0f}, {-210.0f, 130.0f}, {380.0f, 140.0f}), "Buy", overlay::kConfirm);
  confirm->onClick.Add([] { SimulatedStore::Confirm(); });
  Button* cancel = overlay::MakeButton("CancelButton", panel->transform(),
                                       At({0.5f, 0.0f}, {210.0f, 130.0f}, {380.0f, 140.0f}), "Cancel", overlay::kNeutral);
  cancel->onClick.Add([] { SimulatedStore::Cancel(); });
}

void PurchaseDialogView::Show(const Product* product) {
  if (!root_.get()) {
    // Hiding a dialog that was never built must not build it.
    if (product == nullptr) return;
    Build();
  }
  root_.get()->SetActive(product != nullptr);
  // The old texts stay on the hidden labels; the next product overwrites both.
  if (product == nullptr) return;
  product_.get()->SetText(product->localizedTitle);
  price_.get()->SetText(product->localizedPriceString);
}

}  // namespace engine::purchasing::detail
