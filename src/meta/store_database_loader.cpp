// JSON to the store catalogue.
#include "meta/store_database_loader.h"

#include <set>

#include "framework/data/data_reader.h"
#include "meta/character_skin_product.h"
#include "meta/comming_soon_product.h"
#include "meta/environment_skin_product.h"

namespace Korvane::UI {

namespace {

// The names are matched exactly, including case and the spelling of CommingSoonProduct. A new
// product class needs a branch here and its name in the error text of the "class" row.
std::unique_ptr<StoreProduct> MakeProduct(std::string_view className) {
  if (className == "CharacterSkinProduct") return std::make_unique<CharacterSkinProduct>();
  if (className == "EnvironmentSkinProduct") return std::make_unique<EnvironmentSkinProduct>();
  if (className == "CommingSoonProduct") return std::make_unique<CommingSoonProduct>();
  return nullptr;
}

// A product as it is read: the class makes it (the table reads "class" first), the other
// fields fill it; without a product they are not read. It is kept once its id is read.
struct ProductRead {
  // Not owned: the set belongs to the "products" row of kFields and is shared by all products of
  // one parse.
  std::set<int>* ids;
  std::unique_ptr<StoreProduct> product;
  // Starts true, so a product whose id is missing, unreadable or repeated is dropped without
  // further bookkeeping; only the end of the "id" row clears it.
  bool leftOut = true;
};

// An enumeration field given by its value's name.
template <class E>
bool NamedEnum(DataReader& r, const Json& v, const JsonPath& at, E& out, std::optional<E> (*fromName)(std::string_view),
               const char* expected) {
  // Read into a local first, so on a wrong type or an unknown name the enumeration keeps the value
  // it had.
  std::string name;
  if (!r.String(v, at, name)) return false;
  if (std::optional<E> value = fromName(name)) {
    out = *value;
    return true;
  }
  std::string message = "expected ";
  message.append(expected).append(", found \"").append(name).append("\"");
  r.Error(at, message);
  return false;
}

template <auto Member>
bool ProductValue(DataReader& r, const Json& v, const JsonPath& at, ProductRead& p) {
  // Returning true without a product keeps an unknown class to its one error, instead of adding
  // another for each field that follows.
  return p.product == nullptr || r.Value(v, at, (*p.product).*Member);
}
template <class Kind, auto Member>
bool KindValue(DataReader& r, const Json& v, const JsonPath& at, ProductRead& p) {
  // The cast gives null both for a missing product and for one of another class. A blockTexture on
  // a car skin is therefore passed over without a message.
  auto* kind = dynamic_cast<Kind*>(p.product.get());
  return kind == nullptr || r.Value(v, at, kind->*Member);
}

const DataField<StoreProduct::SpecialField> kSpecialFieldFields[] = {
    {"name", Into<&StoreProduct::SpecialField::name>, true},
    {"value", Into<&StoreProduct::SpecialField::value>},
};

// A row placed above "class" would find no product yet and skip its field without a message.
const DataField<ProductRead> kProductFields[] = {
    {"class",
     [](DataReader& r, const Json& v, const JsonPath& at, ProductRead& p) {
       std::string className;
       if (!r.String(v, at, className)) return false;
       p.product = MakeProduct(className);
       if (!p.product) {
         r.Error(at, "expected CharacterSkinProduct, EnvironmentSkinProduct or CommingSoonProduct, found \"" + className +
                         "\"; product left out");
         return false;
       }
       return true;
     },
     true},
    {"id",
     [](DataReader& r, const Json& v, const JsonPath& at, ProductRead& p) {
       if (p.product == nullptr) return true;
       if (!r.Int(v, at, p.product->id)) return false;
       // The insert fails when the id is already there: of two products with id 7 the first stays
       // and the second is left out. An id remains taken even if ReadProduct drops its product
       // afterwards.
       if (!p.ids->insert(p.product->id).second) {
         r.Error(at, "id " + std::to_string(p.product->id) + " is used by an earlier product; product left out");
         return false;
       }
       p.leftOut = false;
       return true;
     },
     true},
    {"productName", ProductValue<&StoreProduct::productName>},
    {"unlockedIcon", ProductValue<&StoreProduct::unlockedIcon>},
    {"lockedIcon", ProductValue<&StoreProduct::lockedIcon>},
    {"previewSprite", ProductValue<&StoreProduct::previewSprite>},
    {"skinPrefab", ProductValue<&StoreProduct::skinPrefab>},
    {"storeBackgroundColor", ProductValue<&StoreProduct::storeBackgroundColor>},
    {"page",
     [](DataReader& r, const Json& v, const JsonPath& at, ProductRead& p) {
       return p.product == nullptr || NamedEnum(r, v, at, p.product->page, &StorePageNameFromName, "Page1 or Page2");
     }},
    // Real skins have their type by class; a placeholder may sit on either tab.
    {"type",
     [](DataReader& r, const Json& v, const JsonPath& at, ProductRead& p) {
       // Only the placeholder has a type to fill. For a real skin the field gives a warning and
       // counts as read, so the product is kept.
       if (auto* placeholder = dynamic_cast<CommingSoonProduct*>(p.product.get()))
         return NamedEnum(r, v, at, placeholder->type, &StoreProductTypeFromName, "CharacterSkin or EnvironmentSkin");
       if (p.product != nullptr) r.Warning(at, "the type of a skin comes with its class; ignored");
       return true;
     }},
    {"isDefault", ProductValue<&StoreProduct::isDefault>},
    {"specialFields",
     [](DataReader& r, const Json& v, const JsonPath& at, ProductRead& p) {
       // Without a product there is nowhere to put the elements, so only the array itself is asked
       // for.
       if (p.product == nullptr) return r.Array(v, at) != nullptr;
       return r.Elements(v, at, [&](const Json& value, const JsonPath& fieldAt) {
         StoreProduct::SpecialField field;
         // A special field with an error is left out alone; the others and the product stay.
         if (r.Fields<StoreProduct::SpecialField>(value, fieldAt, kSpecialFieldFields, field))
           p.product->specialFields.push_back(std::move(field));
       });
     }},
    {"blockTexture", KindValue<EnvironmentSkinProduct, &EnvironmentSkinProduct::blockTexture>},
    {"rotateOnCreate", KindValue<EnvironmentSkinProduct, &EnvironmentSkinProduct::rotateOnCreate>},
};

std::unique_ptr<StoreProduct> ReadProduct(DataReader& r, const Json& v, const JsonPath& at, std::set<int>& ids) {
  ProductRead p{&ids};
  // The result is ignored on purpose of the rules below: a bad icon or page is reported but does
  // not cost the product. Only the class, the id and the range checks decide whether it is kept.
  r.Fields<ProductRead>(v, at, kProductFields, p);
  if (p.product == nullptr || p.leftOut) return nullptr;
  StoreProduct& product = *p.product;
  // Placeholders are exempt from both range checks, so they may have negative ids or ids below the
  // environment range.
  const bool real = product.BehaviourType() != BehaviourType::Dummy;
  // Checked here and not in the "id" row because the limit depends on the kind of product. Id 0 is
  // accepted, -1 is not.
  if (real && product.Type() == StoreProductType::CharacterSkin && product.id < 0) {
    r.Error(DataReader::Child(at, "id"), "a car skin id indexes the car templates and cannot be negative; product left out");
    return nullptr;
  }
  // kFirstEnvironmentSkinId itself is accepted; the id just below it is not.
  if (real && product.Type() == StoreProductType::EnvironmentSkin && product.id < kFirstEnvironmentSkinId) {
    r.Error(DataReader::Child(at, "id"),
            "environment skin ids start at " + std::to_string(kFirstEnvironmentSkinId) + "; product left out");
    return nullptr;
  }
  // The move is required: p.product is a member, not a local variable, so a plain return would try
  // to copy the unique_ptr.
  return std::move(p.product);
}

const DataField<StoreDatabase> kFields[] = {
    {"products",
     [](DataReader& r, const Json& v, const JsonPath& at, StoreDatabase& db) {
       // One set for the whole list makes ids unique across car skins, environment skins and
       // placeholders alike. FindProduct and the saved record go by id alone, without the type.
       std::set<int> ids;
       return r.Elements(v, at, [&](const Json& value, const JsonPath& productAt) {
         // Appending keeps the order of the JSON, which listings and draws follow; a product left
         // out closes the gap.
         if (auto product = ReadProduct(r, value, productAt, ids)) db.products.push_back(std::move(product));
       });
     },
     true},
    {"characterSkinPrice", IntIn<&StoreDatabase::characterSkinPrice, 0>, true},
    {"environmentSkinPrice", IntIn<&StoreDatabase::environmentSkinPrice, 0>, true},
    {"coinsForAdsAmount", IntIn<&StoreDatabase::coinsForAdsAmount, 0>, true},
};

}  // namespace

StoreDatabaseLoad ParseStoreDatabase(std::string_view text, const std::string& fileName) {
  StoreDatabaseLoad load;
  load.database->name = StoreDatabase::kAssetName;
  // The database is filled in place, while messages collect in load.issues for the caller.
  load.parsed = ParseDataObject<StoreDatabase>(text, fileName, kFields, *load.database, load.issues);
  return load;
}

std::unique_ptr<StoreDatabase> LoadStoreDatabase(const std::string& path) {
  // Takes just the database out of the temporary result, so the caller sees neither the issues nor
  // the parsed flag.
  return std::move(LoadDataFile<StoreDatabaseLoad>("Store Database", path, ParseStoreDatabase).database);
}

}  // namespace Korvane::UI
