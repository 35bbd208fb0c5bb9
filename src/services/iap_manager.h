// IAPManager: the game's side of the in-app purchase service (sdk/purchase_service.h).
// It registers the products of IAPSettings, starts purchases by product key, restores
// earlier purchases, and raises events when a purchase completes or fails. What a
// product grants is up to the listeners (the advertising manager turns ads off for
// NoAds; the settings column hides its remove-ads buttons).
//
// Purchases and restores are ignored until the service has initialised, and for the
// rest of the run if its start failed. A purchase of a key with no registered product is
// reported as failed (ProductUnavailable); a purchase the service delivers for an id that
// is not registered is logged and left pending with the service, never reported to the
// store as granted. A restore reports its outcome through OnPurchasesRestored.
// Main thread only; listeners run inside the service's answers.
#pragma once

#include <functional>
#include <vector>

#include "platform/app.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "services/iap_settings.h"

// The purchase events of one App, with their listeners. They are not the manager's: the
// advertising manager listens before the bootstrap makes the purchase manager, and a
// listener may stay after it; a new App starts with none.
struct PurchaseEvents final : engine::AppModule {
  engine::Event<ProductKeyType> complete;
  engine::Event<ProductKeyType, PurchaseFailureReason> failed;
  engine::Event<bool> restored;

  static PurchaseEvents& Current() { return *engine::App::current()->GetOrAddModule<PurchaseEvents>(); }
};

class IAPManager {
 public:
  using OnPurchaseCompleteCallback = std::function<void(ProductKeyType productKeyType)>;
  using OnPurchaseFaildedCallback =
      std::function<void(ProductKeyType productKeyType, PurchaseFailureReason failureReason)>;

  // The service's store listener, a component on the bootstrap object.
  class IAPStoreListener final : public engine::Behaviour, public engine::purchasing::IStoreListener {
   public:
    std::vector<std::pair<ProductKeyType, IAPItem*>> productsTypeToProductLink;
    std::vector<std::pair<std::string, IAPItem*>> productsKeyToProductLink;
    engine::purchasing::IStoreController* controller = nullptr;
    engine::purchasing::IExtensionProvider* extensions = nullptr;
    IAPManager* manager = nullptr;

    // Registers the items (by key and by id) and starts the service.
    void Init(IAPManager* owner, std::vector<IAPItem>& items);
    IAPItem* ItemByKey(ProductKeyType key) const;
    IAPItem* ItemById(const std::string& id) const;

    void OnInitialized(engine::purchasing::IStoreController* controller,
                       engine::purchasing::IExtensionProvider* extensions) override;
    void OnInitializeFailed(engine::purchasing::InitializationFailureReason error) override;
    engine::purchasing::PurchaseProcessingResult ProcessPurchase(const engine::purchasing::PurchaseEventArgs& e) override;
    void OnPurchaseFailed(const engine::purchasing::Product& product, PurchaseFailureReason failureReason) override;
    void OnDestroy() override;
  };

  static IAPManager* instance;
  // The running App's purchase events (PurchaseEvents).
  static engine::Event<ProductKeyType>& OnPurchaseComplete() { return PurchaseEvents::Current().complete; }
  static engine::Event<ProductKeyType, PurchaseFailureReason>& OnPurchaseFailded() {
    return PurchaseEvents::Current().failed;
  }
  // After RestorePurchases: true once the service restored (each owned product came
  // through OnPurchaseComplete first), false when the restore failed.
  static engine::Event<bool>& OnPurchasesRestored() { return PurchaseEvents::Current().restored; }

  IAPManager() = default;
  ~IAPManager();
  IAPManager(const IAPManager&) = delete;
  IAPManager& operator=(const IAPManager&) = delete;

  // Once per run, from the bootstrap module: the listener goes on `initObject`. A second
  // manager logs "[IAP Manager]: Module is already initialized!" and returns false.
  bool Init(engine::GameObject* initObject, IAPSettings* settings);

  static bool IsInititalized() { return instance != nullptr && instance->isInititalized; }
  static void BuyProduct(ProductKeyType productKeyType);
  static void RestorePurchases();
  // The registered item of a key, or null (the driver's state).
  static const IAPItem* GetItem(ProductKeyType productKeyType);
  static const std::vector<IAPItem>& Items();

 private:
  void OnPurchaseClicked(ProductKeyType productKeyType);
  void Restore();

  bool isInititalized = false;
  engine::Ref<IAPStoreListener> storeListener;  // a component: the scene may end first
  std::vector<IAPItem> items;  // the settings' items, with their service products
};
