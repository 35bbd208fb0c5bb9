// Base of every engine object, with generation-checked ids and the weak Ref<T>.
//
// Every GameObject and Component is registered in one slot table when created. A Ref
// remembers the slot and its generation; once the object is destroyed (or renewed for
// reuse by a pool) the generation moves on and the Ref reads as empty.
#pragma once

#include <cstdint>

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;  // 0 is never issued
  std::uint32_t generation = 0;
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // True from the Destroy call until the object is freed at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  // Destroys a GameObject (with its children and components) or a single component
  // at the end of the current frame. Null and already pending objects are ignored.
  static void Destroy(Object* object);
  // Destroys at once; for tear-down code, never from inside a component callback.
  static void DestroyImmediate(Object* object);
  // Whether the object with this id still exists.
  static bool Alive(ObjectId id);

 protected:
  // Issues a new id: every Ref taken before reads as empty from now on.
  void RenewId();

 private:
  friend class World;
  friend class GameObject;
  ObjectId id_;
  bool destroyPending_ = false;
};

// Non-owning reference to an engine object that reads as empty once the object is
// destroyed (or renewed). Never dereference without checking.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : ptr_(object), id_(object ? object->id() : ObjectId{}) {}  // NOLINT: implicit by design

  T* get() const { return ptr_ != nullptr && Object::Alive(id_) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() {
    ptr_ = nullptr;
    id_ = {};
  }
  // Same target (both empty counts as equal).
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
