// The simulated store behind the in-app purchase service's calls.
#include "sdk/purchase_service.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/application.h"
#include "platform/detail/timer_queue.h"
#include "platform/files.h"
#include "platform/json_parse.h"
#include "platform/log.h"
#include "platform/player_file.h"
#include "platform/time.h"
#include "sdk/detail/purchase_dialog_view.h"

namespace engine::purchasing {

// Runs a simulated store. Initialize fills the catalogue in the App's StoreState and, after a
// delay, tells the listener and redelivers pending purchases. InitiatePurchase leads to the dialog
// or straight to a configured outcome; Answer then waits out purchaseDelay and ends in Deliver or
// Fail, which both add to the history. Deliver notes the id in the account file as pending and
// asks the listener, and Finish settles the record once the purchase is granted. Settings and
// history belong to the process, StoreState to its App, and the account to a file that outlasts
// both.
const char* ToString(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  return "Unknown";
}

// The return after the switch serves values outside the enumerators, which a cast can produce.
const char* ToString(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
  }
  return "PurchasingUnavailable";
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type, std::string title) {
  products_.push_back({std::move(id), type, std::move(title)});
  return *this;
}

namespace {

using Json = nlohmann::json;

// The process-wide part: settings and what the store handled.
struct Platform {
  StoreSettings settings;
  std::vector<StoreTransaction> history;
};

// Created on first use. Reset assigns over this same object, so references handed out by Settings
// and History stay valid but show the new contents.
Platform& Plat() {
  static Platform platform;
  return platform;
}

// The account record: owned product ids and purchases paid for but not yet granted.
struct Account {
  std::vector<std::string> owned;
  std::vector<std::string> pending;
  bool unreadable = false;  // the file could not be read: it is never written over
};

bool Contains(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

Account ReadAccount() {
  Account account;
  const PlayerFileRead read =
      ReadPlayerFile(SimulatedStore::AccountFile(), "Store", [&](std::string_view text, std::string& problem) {
        Json json;
        JsonParseError error;
        if (!ParseJson(text, json, error)) {
          problem = error.Text();
          return false;
        }
        // Filled separately and moved into `account` only after both fields pass, so a file
        // rejected at "pending" does not leave its "owned" list behind.
        Account parsed;
        for (const char* field : {"owned", "pending"}) {
          auto& list = std::string_view(field) == "owned" ? parsed.owned : parsed.pending;
          const auto it = json.is_object() ? json.find(field) : json.end();
          // A missing field counts as an empty list, so {} is accepted, while a top-level array or
          // {"owned": 3} is rejected. Entries that are not strings are skipped.
          if (!json.is_object() || (it != json.end() && !it->is_array())) {
            problem = std::string("expected {\"owned\": [...], \"pending\": [...]}");
            return false;
          }
          if (it == json.end()) continue;
          for (const Json& id : *it)
            if (id.is_string()) list.push_back(id.get<std::string>());
        }
        account = std::move(parsed);
        return true;
      });
  account.unreadable = read.unreadable;
  return account;
}

void WriteAccount(const Account& account) {
  const std::string path = SimulatedStore::AccountFile();
  if (account.unreadable) {
    Log::Error("[Store]: " + path + " could not be read; the purchase is not recorded over it");
    return;
  }
  const Json json = {{"owned", account.owned}, {"pending", account.pending}};
  std::string error;
  if (!Files::WriteKeepingBackup(path, json.dump(2) + "\n", &error))
    Log::Error("[Store]: " + path + ": cannot be written (" + error + ")");
}

void Record(std::string productId, std::string kind, std::string result) {
  Plat().history.push_back({std::move(productId), std::move(kind), std::move(result)});
}

}  // namespace

// The App's connection to the store: its configured products, the listener, pending
// answers and the purchase waiting at the dialog.
class StoreState final : public AppModule, public IStoreController, public IExtensionProvider, public IAppleExtensions {
 public:
  // Drops the dialog, and with it its canvas, while the other members still exist.
  ~StoreState() override { dialog.reset(); }

  // Makes the view match dialogProduct, so callers change that field first and then call this. The
  // view is created only when a product is waiting; outcomes that skip the question never build a
  // canvas.
  void SyncDialog() {
    if (!dialog && dialogProduct.empty()) return;
    if (!dialog) dialog = std::make_unique<detail::PurchaseDialogView>();
    dialog->Show(dialogProduct.empty() ? nullptr : WithID(dialogProduct));
  }

  IStoreListener* listener = nullptr;
  std::vector<Product> catalogue;
  bool initialized = false;
  std::string dialogProduct;  // the purchase waiting for the player's answer
  std::unique_ptr<detail::PurchaseDialogView> dialog;
  bool purchaseInProgress = false;
  engine::detail::TimerQueue timers;

  void After(double seconds, std::function<void()> action) { timers.After(seconds, std::move(action)); }
  // Unscaled time keeps the store's delays independent of the game's time scale.
  void ProcessInput() override { timers.Advance(Time::unscaledDeltaTime()); }

  // The pointer is into `catalogue` and holds only until Initialize rebuilds it.
  Product* Find(std::string_view id) {
    for (Product& product : catalogue)
      if (product.definition.id == id) return &product;
    return nullptr;
  }

  const std::vector<Product>& products() const override { return catalogue; }

  const Product* WithID(std::string_view productId) const override {
    for (const Product& product : catalogue)
      if (product.definition.id == productId) return &product;
    return nullptr;
  }

  void InitiatePurchase(std::string_view productId) override {
    // The timer callback below runs after this call has returned, when the caller's string_view
    // may no longer be valid, so the id is copied.
    const std::string id(productId);
    const Product* product = WithID(id);
    if (!initialized || purchaseInProgress || product == nullptr || !product->availableToPurchase) {
      // The first matching cause wins: a second request while the dialog is open reports
      // ExistingPurchasePending even if that product is also unavailable. The refusal is delayed
      // like a real answer and leaves purchaseInProgress alone, since that flag belongs to the
      // earlier purchase.
      const PurchaseFailureReason reason = !initialized          ? PurchaseFailureReason::PurchasingUnavailable
                                           : purchaseInProgress ? PurchaseFailureReason::ExistingPurchasePending
                                                                : PurchaseFailureReason::ProductUnavailable;
      After(Plat().settings.purchaseDelay, [this, id, reason] { Fail(id, "purchase", reason); });
      return;
    }
    // Stays set through the dialog and the delay after it. With a purchaseDelay of 1, a purchase
    // confirmed 5 seconds after the request blocks others for about 6.
    purchaseInProgress = true;
    switch (Plat().settings.outcome) {
      case PurchaseOutcome::Ask:
        dialogProduct = id;
        SyncDialog();
        break;
      case PurchaseOutcome::Succeed: Answer(id, true, PurchaseFailureReason::Unknown); break;
      case PurchaseOutcome::Fail: Answer(id, false, Plat().settings.failReason); break;
      case PurchaseOutcome::Cancel: Answer(id, false, PurchaseFailureReason::UserCancelled); break;
    }
  }

  // The decision on a purchase, heard by the listener purchaseDelay seconds later.
  void Answer(std::string id, bool success, PurchaseFailureReason reason) {
    // `id` is taken by value because Confirm and Cancel pass dialogProduct itself, which is
    // emptied here.
    dialogProduct.clear();
    SyncDialog();
    After(Plat().settings.purchaseDelay, [this, id, success, reason] {
      // Cleared before the listener is called, so the listener may start the next purchase from
      // its callback.
      purchaseInProgress = false;
      if (success) Deliver(id, "purchase");
      else Fail(id, "purchase", reason);
    });
  }

  void Fail(const std::string& id, const char* kind, PurchaseFailureReason reason) {
    Record(id, kind, ToString(reason));
    if (listener == nullptr) return;
    if (const Product* product = WithID(id)) {
      listener->OnPurchaseFailed(*product, reason);
    } else {
      // The listener takes a reference, so an id outside the catalogue is reported through a
      // temporary product that carries only that id.
      Product unknown;
      unknown.definition.id = id;
      listener->OnPurchaseFailed(unknown, reason);
    }
  }

  // Hands a paid purchase to the listener. The account records it as pending before
  // the listener runs and as owned (non-consumables and subscriptions) once granted, so
  // a purchase is never lost between payment and grant. A restore changes no record.
  void Deliver(const std::string& id, const char* kind) {
    Product* product = Find(id);
    Product outside;  // a product this build does not configure
    if (product == nullptr) {
      outside.definition.id = id;
      // The type matters to Finish: once granted, the id is recorded as owned, and a build that
      // does configure it can restore it.
      outside.definition.type = ProductType::NonConsumable;
      product = &outside;
    }
    const bool restore = std::string_view(kind) == "restore";
    if (!restore) {
      Account account = ReadAccount();
      // A redelivered purchase is already listed, so the check keeps the id from appearing twice.
      if (!Contains(account.pending, id)) account.pending.push_back(id);
      WriteAccount(account);
    }
    // Copied before the listener runs, so Finish does not depend on the catalogue entry still
    // being there afterwards.
    const ProductDefinition definition = product->definition;
    const PurchaseProcessingResult result =
        listener != nullptr ? listener->ProcessPurchase(PurchaseEventArgs{product}) : PurchaseProcessingResult::Pending;
    if (!restore && result == PurchaseProcessingResult::Complete) Finish(definition);
    Record(id, kind, result == PurchaseProcessingResult::Complete ? "complete" : "pending");
  }

  // Removes the pending entry and adds ownership in a single write. From pending ["a"], a
  // non-consumable ends as owned ["a"] with nothing pending; a consumable leaves both lists
  // without it.
  void Finish(const ProductDefinition& definition) {
    Account account = ReadAccount();
    std::erase(account.pending, definition.id);
    const bool keeps = definition.type != ProductType::Consumable;
    if (keeps && !Contains(account.owned, definition.id)) account.owned.push_back(definition.id);
    WriteAccount(account);
    if (Product* own = Find(definition.id)) own->hasReceipt = keeps;
  }

  // Completes a purchase whose listener answered Pending earlier. An id that is not pending is
  // ignored, so confirming twice changes nothing.
  void ConfirmPendingPurchase(const Product& product) override {
    if (Contains(ReadAccount().pending, product.definition.id)) Finish(product.definition);
  }

  IAppleExtensions& GetAppleExtensions() override { return *this; }

  void RestoreTransactions(std::function<void(bool success)> done) override {
    After(Plat().settings.purchaseDelay, [this, done = std::move(done)] {
      if (Plat().settings.restoreFails) {
        Record("", "restore", "failed");
        if (done) done(false);
        return;
      }
      // Owned ids that the catalogue lacks are passed over. The loop works on the list as read
      // here, and `done` hears true even when nothing was owned.
      for (const std::string& id : ReadAccount().owned)
        if (Find(id) != nullptr) Deliver(id, "restore");
      if (done) done(true);
    });
  }
};

namespace {

StoreState& Store() { return *App::current()->GetOrAddModule<StoreState>(); }
// Unlike Store, this neither creates the module nor needs a current App, so queries and Release
// can be called at any time.
StoreState* StoreIfAny() { return App::current() != nullptr ? App::current()->GetModule<StoreState>() : nullptr; }

}  // namespace

void PurchasingService::Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) {
  StoreState& store = Store();
  store.listener = listener;
  store.catalogue.clear();
  const Account account = ReadAccount();
  for (const ProductDefinition& definition : builder.products()) {
    Product product;
    product.definition = definition;
    product.localizedTitle = definition.title.empty() ? definition.id : definition.title;
    product.localizedPriceString = "$1.99";
    product.availableToPurchase = !Contains(Plat().settings.unavailableProducts, definition.id);
    product.hasReceipt = definition.type != ProductType::Consumable && Contains(account.owned, definition.id);
    store.catalogue.push_back(std::move(product));
  }
  // The timer queue is a member of the captured store, so the callback is held by the object it
  // refers to.
  store.After(Plat().settings.initDelay, [&store] {
    // Release may have cleared the listener during the delay.
    if (store.listener == nullptr) return;
    if (Plat().settings.initFails) {
      store.listener->OnInitializeFailed(Plat().settings.initFailure);
      return;
    }
    // Set before OnInitialized, so a purchase started from that callback is not refused as
    // PurchasingUnavailable.
    store.initialized = true;
    store.listener->OnInitialized(&store, &store);
    // Purchases paid for but not granted last time come again.
    for (const std::string& id : ReadAccount().pending) store.Deliver(id, "delivery");
  });
}

void PurchasingService::Release(IStoreListener* listener) {
  StoreState* store = StoreIfAny();
  // Compares first, so an old listener that signs off late cannot disconnect the one that replaced
  // it.
  if (store != nullptr && store->listener == listener) store->listener = nullptr;
}

void SimulatedStore::Configure(const StoreSettings& given) {
  // A negative or endless delay would stall the store: the field's default, said once.
  StoreSettings settings = given;
  const StoreSettings defaults;
  for (auto [value, fallback, field] : {std::tuple{&settings.initDelay, defaults.initDelay, "initDelay"},
                                        std::tuple{&settings.purchaseDelay, defaults.purchaseDelay, "purchaseDelay"}}) {
    // Written as a positive range test so that NaN, which fails both comparisons, is replaced as
    // well. 0 and 1000000 pass; -1 gets the default.
    if (*value >= 0.0f && *value <= 1e6f) continue;
    Log::Error(std::string("[Store]: ") + field + " " + std::to_string(*value) +
               " is not a time from 0 to 1000000 seconds; using " + std::to_string(fallback));
    *value = fallback;
  }
  Plat().settings = settings;
}
const StoreSettings& SimulatedStore::Settings() { return Plat().settings; }
// Puts back default settings and empties the history. The account file and the App's StoreState
// are untouched.
void SimulatedStore::Reset() { Plat() = Platform{}; }

std::string SimulatedStore::AccountDirectory() {
  if (!Plat().settings.accountDirectory.empty()) return Plat().settings.accountDirectory;
  // The default is a sibling of the data directory, so trailing slashes go first: "/a/b/" gives
  // "/a/b-store", not a folder inside it. A lone "/" is kept.
  std::string data = Application::persistentDataPath();
  while (data.size() > 1 && data.back() == '/') data.pop_back();
  return data + "-store";
}

std::string SimulatedStore::AccountFile() { return Files::Join(AccountDirectory(), "purchases.json"); }

std::vector<std::string> SimulatedStore::OwnedProducts() { return ReadAccount().owned; }
std::vector<std::string> SimulatedStore::PendingProducts() { return ReadAccount().pending; }

void SimulatedStore::ClearAccount() {
  Files::Remove(AccountFile());
  // The backup goes too, so that no earlier copy of the purchases remains.
  Files::Remove(Files::BackupPath(AccountFile()));
}

const std::vector<StoreTransaction>& SimulatedStore::History() { return Plat().history; }

// Judged by the waiting product, not by the view, which stays allocated after it is hidden.
bool SimulatedStore::IsDialogOpen() {
  const StoreState* store = StoreIfAny();
  return store != nullptr && !store->dialogProduct.empty();
}

std::string SimulatedStore::DialogProduct() {
  const StoreState* store = StoreIfAny();
  return store != nullptr ? store->dialogProduct : std::string();
}

// True means the answer was accepted; the listener hears of it after purchaseDelay. A second call
// finds no waiting product and returns false.
bool SimulatedStore::Confirm() {
  if (!IsDialogOpen()) return false;
  StoreState& store = Store();
  store.Answer(store.dialogProduct, true, PurchaseFailureReason::Unknown);
  return true;
}

bool SimulatedStore::Cancel() {
  if (!IsDialogOpen()) return false;
  StoreState& store = Store();
  store.Answer(store.dialogProduct, false, PurchaseFailureReason::UserCancelled);
  return true;
}

// Calls the listener at once, without purchaseDelay, and also accepts ids outside the catalogue.
// True means that Deliver ran, not that the purchase was granted.
bool SimulatedStore::DeliverPurchase(std::string_view productId) {
  StoreState* store = StoreIfAny();
  if (store == nullptr || !store->initialized) return false;
  store->Deliver(std::string(productId), "delivery");
  return true;
}

}  // namespace engine::purchasing
