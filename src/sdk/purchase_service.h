// The in-app purchase service as the game calls it, served by a simulated store inside
// the game: products are configured and initialised, purchases and restores answer
// through the store listener, and what the player owns is kept in an account record of
// the store's own, apart from the game's data directory (as a platform account is), so
// a restore after the game's data was deleted brings earlier purchases back.
//
// The account record is `purchases.json` in the account directory: the one set with
// SimulatedStore::Configure, else the game's data directory's name + "-store" beside it
// (~/.local/share/unpark-store next to ~/.local/share/unpark; DIR-store for --data DIR).
//
// Answers come on the main thread inside App::Frame (the modules' input step), after the
// store's delays in unscaled time. A purchase waits for the player at a confirm/cancel
// dialog ("PurchaseDialog") unless the store's settings decide the outcome.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::purchasing {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class PurchaseFailureReason {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
};
const char* ToString(PurchaseFailureReason reason);

enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
const char* ToString(InitializationFailureReason reason);

// What the listener reports for a delivered purchase: Complete (granted; the store
// finishes the transaction) or Pending (not granted yet; the store delivers it again at
// the next initialisation).
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string title;  // the name the store lists (its localised title); empty: the id
};

struct Product {
  ProductDefinition definition;
  std::string localizedTitle;
  std::string localizedPriceString;
  bool availableToPurchase = false;
  bool hasReceipt = false;  // owned (non-consumables and subscriptions)
};

struct PurchaseEventArgs {
  const Product* purchasedProduct = nullptr;
};

class IStoreController {
 public:
  virtual ~IStoreController() = default;
  virtual const std::vector<Product>& products() const = 0;
  // Null when no configured product has that id.
  virtual const Product* WithID(std::string_view productId) const = 0;
  // Starts a purchase; the listener hears ProcessPurchase or OnPurchaseFailed.
  virtual void InitiatePurchase(std::string_view productId) = 0;
  // Finishes a purchase the listener answered Pending.
  virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// The restore-transactions extension of Apple's store.
class IAppleExtensions {
 public:
  virtual ~IAppleExtensions() = default;
  // Delivers every owned product again through ProcessPurchase, then calls `done` with
  // whether the restore succeeded.
  virtual void RestoreTransactions(std::function<void(bool success)> done) = 0;
};

class IExtensionProvider {
 public:
  virtual ~IExtensionProvider() = default;
  virtual IAppleExtensions& GetAppleExtensions() = 0;
};

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason error) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason failureReason) = 0;
};

// The products a game sells, built before initialisation.
class ConfigurationBuilder {
 public:
  // The configuration of the store's standard purchasing module.
  static ConfigurationBuilder Instance() { return {}; }
  ConfigurationBuilder& AddProduct(std::string id, ProductType type, std::string title = {});
  const std::vector<ProductDefinition>& products() const { return products_; }

 private:
  std::vector<ProductDefinition> products_;
};

class PurchasingService {
 public:
  // Starts the store for this App; the listener must outlive the App's store (until the
  // App ends). The answer comes initDelay seconds later.
  static void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder);
  // The listener is going away: the store stops answering it.
  static void Release(IStoreListener* listener);
};

// How the simulated store answers a purchase: the player decides at the dialog, or the
// purchase succeeds, fails with failReason, or is cancelled (UserCancelled) by itself.
enum class PurchaseOutcome { Ask = 0, Succeed = 1, Fail = 2, Cancel = 3 };

struct StoreSettings {
  float initDelay = 0.1f;  // seconds until the listener hears of the initialisation
  bool initFails = false;
  InitializationFailureReason initFailure = InitializationFailureReason::PurchasingUnavailable;
  PurchaseOutcome outcome = PurchaseOutcome::Ask;
  PurchaseFailureReason failReason = PurchaseFailureReason::PaymentDeclined;
  float purchaseDelay = 0.3f;  // seconds from the decision (or the start) to the answer
  bool restoreFails = false;
  std::vector<std::string> unavailableProducts;  // configured but not for sale
  std::string accountDirectory;  // empty: beside the data directory (see above)
};

// One purchase, restore or delivery the store handled.
struct StoreTransaction {
  std::string productId;
  std::string kind;    // "purchase", "restore" or "delivery"
  std::string result;  // "complete", "pending", a failure reason's name, "failed"
};

// The simulated store's controls. Settings and history belong to the process (they
// outlast an App, as the platform does); the dialog and the store's connection belong
// to the App.
class SimulatedStore {
 public:
  static void Configure(const StoreSettings& settings);
  static const StoreSettings& Settings();
  static void Reset();

  static std::string AccountDirectory();
  static std::string AccountFile();
  // Product ids the account owns, in the order they were bought.
  static std::vector<std::string> OwnedProducts();
  // Product ids paid for but not granted yet (delivered again at the next start).
  static std::vector<std::string> PendingProducts();
  static void ClearAccount();
  static const std::vector<StoreTransaction>& History();

  // The purchase waiting at the dialog, if any; Confirm and Cancel answer it (as its
  // buttons do). False when no purchase waits.
  static bool IsDialogOpen();
  static std::string DialogProduct();
  static bool Confirm();
  static bool Cancel();

  // A purchase made outside the game (approved later, bought from the store page),
  // delivered to the listener as a purchase; false before the store has initialised.
  static bool DeliverPurchase(std::string_view productId);
};

}  // namespace engine::purchasing
