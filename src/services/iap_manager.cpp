// The purchase manager and its store listener.
#include "services/iap_manager.h"

#include "platform/log.h"
#include "platform/prefs.h"

namespace purchasing = engine::purchasing;

// Carries purchases between the game and the store service. Init copies the products and starts a
// listener component, which registers them and receives the service's answers. Static calls go
// through the instance to the store controller, and results return through the listener as events
// of the running App. The listener keeps pointers into the manager's items, so it uses them only
// while its manager pointer is set.
IAPManager* IAPManager::instance = nullptr;

IAPManager::~IAPManager() {
  // A second manager that Init turned away is destroyed too; it must not clear the pointer of the
  // live one.
  if (instance != this) return;
  // The listener is a component and may outlive the manager: it answers nothing more.
  if (storeListener) storeListener->manager = nullptr;
  instance = nullptr;
}

bool IAPManager::Init(engine::GameObject* initObject, IAPSettings* settings) {
  if (instance != nullptr) {
    engine::Log::Info("[IAP Manager]: Module is already initialized!");
    return false;
  }
  instance = this;
  // This is the final content of the list: the listener stores addresses of its elements, so
  // adding or removing items after the next lines would leave those pointers dangling.
  if (settings != nullptr) items = settings->storeItems;
  storeListener = initObject->AddComponent<IAPStoreListener>();
  storeListener->Init(this, items);
  return true;
}

void IAPManager::BuyProduct(ProductKeyType productKeyType) {
  if (instance != nullptr) instance->OnPurchaseClicked(productKeyType);
}

void IAPManager::RestorePurchases() {
  if (instance != nullptr) instance->Restore();
}

const IAPItem* IAPManager::GetItem(ProductKeyType productKeyType) {
  return instance != nullptr && instance->storeListener ? instance->storeListener->ItemByKey(productKeyType) : nullptr;
}

const std::vector<IAPItem>& IAPManager::Items() {
  // A static empty list, because the function returns a reference and there may be no manager to
  // own one.
  static const std::vector<IAPItem> none;
  return instance != nullptr ? instance->items : none;
}

void IAPManager::OnPurchaseClicked(ProductKeyType productKeyType) {
  // The flag is set in the same call that stores the controller, so past this check the controller
  // can be used. A purchase dropped here raises no event.
  if (!isInititalized || !storeListener) return;
  const IAPItem* item = storeListener->ItemByKey(productKeyType);
  if (item == nullptr) {
    engine::Log::Error(std::string("[IAPManager]: Product - ") + ToString(productKeyType) + " can't be found!");
    OnPurchaseFailded().Invoke(productKeyType, PurchaseFailureReason::ProductUnavailable);
    return;
  }
  // This only starts the purchase; the outcome arrives later in ProcessPurchase or
  // OnPurchaseFailed.
  storeListener->controller->InitiatePurchase(item->ID());
}

void IAPManager::Restore() {
  if (!isInititalized || !storeListener) return;
  // The callback captures nothing, so it does not depend on this manager still existing when the
  // answer comes.
  storeListener->extensions->GetAppleExtensions().RestoreTransactions([](bool success) {
    if (success) {
      engine::Log::Info("[IAPManager]: Purchases are restored!");
    } else {
      engine::Log::Error("[IAPManager]: Restoring purchases is failed!");
    }
    OnPurchasesRestored().Invoke(success);
  });
}

// --- store listener --------------------------------------------------------------------

void IAPManager::IAPStoreListener::Init(IAPManager* owner, std::vector<IAPItem>& storeItems) {
  // The owner and both lookup lists are filled before Initialize, so an answer given during that
  // call already finds them.
  manager = owner;
  purchasing::ConfigurationBuilder builder = purchasing::ConfigurationBuilder::Instance();
  for (IAPItem& item : storeItems) {
    builder.AddProduct(item.ID(), item.ProductType(), item.Title());
    // The links point at the manager's own items, not at copies, so a product set later in
    // OnInitialized is visible through GetItem and Items.
    productsTypeToProductLink.emplace_back(item.ProductKeyType(), &item);
    productsKeyToProductLink.emplace_back(item.ID(), &item);
  }
  purchasing::PurchasingService::Initialize(this, builder);
}

IAPItem* IAPManager::IAPStoreListener::ItemByKey(ProductKeyType key) const {
  // The first match wins. Settings read from the file hold no repeated key or id, so the order
  // matters only for lists built another way.
  for (const auto& [k, item] : productsTypeToProductLink)
    if (k == key) return item;
  return nullptr;
}

IAPItem* IAPManager::IAPStoreListener::ItemById(const std::string& id) const {
  for (const auto& [k, item] : productsKeyToProductLink)
    if (k == id) return item;
  return nullptr;
}

void IAPManager::IAPStoreListener::OnInitialized(purchasing::IStoreController* storeController,
                                                 purchasing::IExtensionProvider* extensionProvider) {
  if (manager == nullptr) return;
  manager->isInititalized = true;
  controller = storeController;
  extensions = extensionProvider;
  for (const purchasing::Product& product : controller->products()) {
    // Skipped products leave their item's Product() null, which is how a registered item that the
    // store does not offer can be recognised.
    if (!product.availableToPurchase || product.definition.id.empty()) continue;
    // The item keeps the address of the service's product, not a copy; products with no registered
    // item are passed over.
    if (IAPItem* item = ItemById(product.definition.id)) item->SetProduct(&product);
  }
  engine::Log::Info("[IAPManager]: Module is initialized!");
}

void IAPManager::IAPStoreListener::OnInitializeFailed(purchasing::InitializationFailureReason) {
  engine::Log::Error("[IAPManager]: Module initialization is failed!");
}

purchasing::PurchaseProcessingResult IAPManager::IAPStoreListener::ProcessPurchase(const purchasing::PurchaseEventArgs& e) {
  const std::string id = e.purchasedProduct != nullptr ? e.purchasedProduct->definition.id : std::string();
  // The lookup compares the listener's own copies of the ids and does not touch the item, so it
  // can run before the manager check. The item itself may be read only after that check.
  const IAPItem* item = ItemById(id);
  if (item == nullptr || manager == nullptr) {
    // Nothing here grants it: the store keeps it pending rather than finished.
    engine::Log::Error("[IAPManager]: Product - " + id + " can't be found!");
    engine::Log::Error("[IAPManager]: Purchasing - " + id + " is failed!");
    return purchasing::PurchaseProcessingResult::Pending;
  }
  engine::Log::Info("[IAPManager]: Purchasing - " + id + " is completed!");
  // Listeners grant the product inside this call, so what they write to the preferences is in
  // place for the save below.
  OnPurchaseComplete().Invoke(item->ProductKeyType());
  // The grant must be on disk before the store finishes the purchase: finished and not
  // saved, a kill now would leave it paid for and never granted. A grant the prefs could
  // not write stays pending, and the store delivers it again at the next start.
  engine::Prefs::Save();
  // Still dirty after a save means the write failed. The event has already been raised, so a
  // redelivered purchase raises it again and listeners must cope with granting twice.
  if (engine::Prefs::IsDirty()) return purchasing::PurchaseProcessingResult::Pending;
  return purchasing::PurchaseProcessingResult::Complete;
}

void IAPManager::IAPStoreListener::OnPurchaseFailed(const purchasing::Product& product,
                                                    PurchaseFailureReason failureReason) {
  const std::string& id = product.definition.id;
  engine::Log::Info("[IAPManager]: Purchasing - " + id + " is failed!");
  engine::Log::Info(std::string("[IAPManager]: Fail reason - ") + purchasing::ToString(failureReason));
  // The items are the manager's: once it is gone, nothing here names the product.
  if (const IAPItem* item = manager != nullptr ? ItemById(id) : nullptr) {
    OnPurchaseFailded().Invoke(item->ProductKeyType(), failureReason);
  } else {
    engine::Log::Error("[IAPManager]: Product - " + id + " can't be found!");
  }
}

// Initialize handed this component to the service, so it is withdrawn as the component goes.
void IAPManager::IAPStoreListener::OnDestroy() { purchasing::PurchasingService::Release(this); }
