// The slot table behind ObjectId: one generation counter per slot, bumped when the
// object in the slot goes away, so stale ids are detected without touching memory.
#include "platform/object.h"

#include <vector>

#include "platform/app.h"
#include "platform/detail/world.h"

namespace engine {

namespace {

struct SlotTable {
  std::vector<std::uint32_t> generations{0};  // slot 0 is never issued
  std::vector<std::uint32_t> freeSlots;

  ObjectId Issue() {
    std::uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = static_cast<std::uint32_t>(generations.size());
      generations.push_back(0);
    }
    return {index, ++generations[index]};
  }

  void Retire(ObjectId id) {
    if (id.index == 0 || id.index >= generations.size() || generations[id.index] != id.generation) return;
    ++generations[id.index];
    freeSlots.push_back(id.index);
  }

  bool Alive(ObjectId id) const {
    return id.index != 0 && id.index < generations.size() && generations[id.index] == id.generation;
  }
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() : id_(Slots().Issue()) {}

Object::~Object() { Slots().Retire(id_); }

bool Object::Alive(ObjectId id) { return Slots().Alive(id); }

void Object::RenewId() {
  Slots().Retire(id_);
  id_ = Slots().Issue();
}

void Object::Destroy(Object* object) {
  if (object == nullptr || object->destroyPending_ || App::current() == nullptr) return;
  CurrentWorld().RequestDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
  if (object == nullptr || App::current() == nullptr) return;
  CurrentWorld().DestroyNow(object);
}

}  // namespace engine
