// Lifecycle order of components, as a table of recorded calls.
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/game_object.h"
#include "platform/templates.h"

namespace engine {
namespace {

using testing::EngineTest;

// Attaches Recorder components to objects and compares the sequence of their callbacks with an
// expected list. Each callback goes through Note, which appends the label and the callback's name
// to the vector gCalls points at; LifecycleTest points it at its own list before a test creates
// anything. A test makes a change or runs a frame, then TakeCalls hands over the record and
// empties it, so an expectation covers just the calls since the previous take. Later tests use the
// same fixture for templates, finders and Refs.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  std::function<void()> onUpdate;
  // Silences the three update callbacks in the record, while Awake, Start and the others are still
  // noted. onUpdate runs regardless.
  bool quietUpdates = false;

 private:
  void Note(const char* what) {
    // Matches by substring, so "Update", "FixedUpdate" and "LateUpdate" are all dropped.
    if (quietUpdates && (std::string(what).find("Update") != std::string::npos)) return;
    gCalls->push_back(label_ + "." + what);
  }
  std::string label_;
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The list is a member of the fixture, so it is still there for callbacks that run while
    // TearDown destroys the App.
    gCalls = &calls;
  }
  std::vector<std::string> TakeCalls() {
    auto out = calls;
    calls.clear();
    return out;
  }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CreationRunsAwakeAndEnableAtOnceAndStartBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  EXPECT_EQ(TakeCalls(), (Calls{"a.Awake", "a.OnEnable"}));
  // One frame of 1/50 s holds exactly one fixed step.
  app->Frame(0.02f);
  EXPECT_EQ(TakeCalls(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  r->SetEnabled(false);
  r->SetEnabled(true);
  EXPECT_EQ(TakeCalls(), (Calls{"a.OnDisable", "a.OnEnable"}));  // Start is not repeated
  // The first frame used up its whole fixed step, and 0.01 s is only half of the next, so no
  // FixedUpdate is expected.
  app->Frame(0.01f);
  EXPECT_EQ(TakeCalls(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationUnderInactiveParentsIsDeferredUntilActiveInHierarchy) {
  auto* root = GameObject::Create("root");
  root->SetActive(false);
  auto* child = GameObject::Create("child", root->transform());
  child->AddComponent<Recorder>("child");
  auto* disabled = child->AddComponent<Recorder>("disabled");
  // Switched off before Awake has run, so that activation later has to separate Awake from
  // OnEnable.
  disabled->SetEnabled(false);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_FALSE(child->activeInHierarchy());

  root->SetActive(true);
  // Awake runs for the disabled component too; only enabled ones get OnEnable.
  EXPECT_EQ(TakeCalls(), (Calls{"child.Awake", "child.OnEnable", "disabled.Awake"}));

  child->SetActive(false);
  root->SetActive(false);  // child already inactive: nothing more
  // The child's own flag is on again, but the root still keeps it inactive in the hierarchy, so
  // OnEnable waits for the root.
  child->SetActive(true);  // still under an inactive parent
  EXPECT_EQ(TakeCalls(), (Calls{"child.OnDisable"}));
  root->SetActive(true);
  EXPECT_EQ(TakeCalls(), (Calls{"child.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivationWalksChildrenBeforeParents) {
  auto* root = GameObject::Create("root");
  root->AddComponent<Recorder>("root");
  auto* child = GameObject::Create("child", root->transform());
  child->AddComponent<Recorder>("child");
  auto* grandchild = GameObject::Create("grandchild", child->transform());
  grandchild->AddComponent<Recorder>("grandchild");
  TakeCalls();
  // Disabling goes from the deepest object up and enabling from the root down, so a parent is
  // still enabled while its children shut down and already enabled when they start.
  root->SetActive(false);
  EXPECT_EQ(TakeCalls(), (Calls{"grandchild.OnDisable", "child.OnDisable", "root.OnDisable"}));
  root->SetActive(true);
  EXPECT_EQ(TakeCalls(), (Calls{"root.OnEnable", "child.OnEnable", "grandchild.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
  auto* a = GameObject::Create("a");
  auto* ra = a->AddComponent<Recorder>("a");
  auto* b = GameObject::Create("b");
  auto* rb = b->AddComponent<Recorder>("b");
  auto* child = GameObject::Create("child", b->transform());
  child->AddComponent<Recorder>("child");
  // Refs can be asked after the destruction whether their target is gone; the raw pointers cannot
  // be used for that.
  Ref<Recorder> refB = rb;
  Ref<GameObject> refChild = child;
  // This frame gets the Start calls out of the way, and the take after it drops them. Together
  // with the next frame it makes 0.008 s, still short of a fixed step of 0.02 s.
  app->Frame(0.004f);  // too short for a fixed step
  TakeCalls();
  ra->quietUpdates = false;
  // b is a raw pointer that is good only until the end of the next frame, so just one frame runs
  // with this handler in place.
  ra->onUpdate = [b] { Object::Destroy(b); };
  app->Frame(0.004f);  // too short for a fixed step
  // b still updates this frame; it goes at the end, children first, OnDisable before OnDestroy.
  EXPECT_EQ(TakeCalls(), (Calls{"a.Update", "b.Update", "child.Update", "a.LateUpdate", "b.LateUpdate",
                                "child.LateUpdate", "child.OnDisable", "b.OnDisable", "child.OnDestroy",
                                "b.OnDestroy"}));
  EXPECT_FALSE(refB);
  EXPECT_FALSE(refChild);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, UpdatesRunInTheOrderComponentsWereEnabled) {
  auto* x = GameObject::Create("x")->AddComponent<Recorder>("x");
  GameObject::Create("y")->AddComponent<Recorder>("y");
  // Leaving and rejoining moves x from first to last: the order x, y becomes y, x, for Update and
  // LateUpdate alike.
  x->SetEnabled(false);
  x->SetEnabled(true);  // x is now the most recently enabled
  app->Frame(0.004f);  // too short for a fixed step
  TakeCalls();
  app->Frame(0.004f);  // too short for a fixed step
  EXPECT_EQ(TakeCalls(), (Calls{"y.Update", "x.Update", "y.LateUpdate", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartOnTheNextFrame) {
  auto* host = GameObject::Create("host");
  auto* r = host->AddComponent<Recorder>("host");
  app->Frame(0.01f);
  TakeCalls();
  // Keeps the host's own updates out of the record, so that only calls of the late component
  // remain to compare.
  r->quietUpdates = true;
  r->onUpdate = [host, r] {
    host->AddComponent<Recorder>("late");
    // Clears itself after one run; otherwise the next frame would add a second late component.
    r->onUpdate = nullptr;
  };
  app->Frame(0.01f);
  // Awake and OnEnable run inside AddComponent, but the new component does not even get the
  // LateUpdate of the frame it was added in.
  EXPECT_EQ(TakeCalls(), (Calls{"late.Awake", "late.OnEnable"}));
  app->Frame(0.01f);
  EXPECT_EQ(TakeCalls(), (Calls{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, TemplatesWireFieldsBeforeAwake) {
  struct Wired : Component {
    int value = 0;
    // Starts at -1 to tell the failures apart: -1 means Awake never ran, 0 means it ran before the
    // builder set value.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Templates::Register("Wired", [](GameObject& root) {
    auto* child = GameObject::Create("Part", root.transform());
    // The value is assigned after AddComponent returns. On an active object Awake would already
    // have run by then; during Instantiate it is held back until the builder is done.
    child->AddComponent<Wired>()->value = 7;
  });
  GameObject* made = Instantiate("Wired");
  ASSERT_NE(made, nullptr);
  auto* wired = made->GetComponentInChildren<Wired>();
  ASSERT_NE(wired, nullptr);
  EXPECT_EQ(wired->seenInAwake, 7);
  // The builder never names the root; it takes the name of the template.
  EXPECT_EQ(made->name(), "Wired");
  EXPECT_EQ(made->transform()->Find("Part"), wired->transform());
  EXPECT_EQ(Instantiate("Missing"), nullptr);
  EXPECT_TRUE(Log::Contains("[Templates]: no template named \"Missing\""));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  auto* off = GameObject::Create("off");
  off->SetActive(false);
  auto* mover = GameObject::Create("mover");
  mover->AddComponent<Recorder>("mover");
  TakeCalls();
  mover->transform()->SetParent(off->transform());
  EXPECT_EQ(TakeCalls(), (Calls{"mover.OnDisable"}));
  mover->transform()->SetParent(nullptr);
  EXPECT_EQ(TakeCalls(), (Calls{"mover.OnEnable"}));
  // A cycle is refused.
  auto* child = GameObject::Create("c", mover->transform());
  // The child hangs under the mover, so this would close a loop. The call changes nothing and the
  // mover stays a root.
  mover->transform()->SetParent(child->transform());
  EXPECT_EQ(mover->transform()->parent(), nullptr);
}

TEST_F(LifecycleTest, FindersSeeOnlyActiveObjectsAndLiveComponents) {
  auto* a = GameObject::Create("a");
  auto* hidden = GameObject::Create("hidden", a->transform());
  hidden->AddComponent<Recorder>("hidden");
  auto* b = GameObject::Create("b");
  auto* rb = b->AddComponent<Recorder>("b");
  b->SetTag("Key");
  EXPECT_EQ(GameObject::Find("a/hidden"), hidden);
  // The object is merely called "hidden" and is still active here. Both recorders qualify, and the
  // one created first is returned.
  EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), hidden->GetComponent<Recorder>());
  hidden->SetActive(false);
  EXPECT_EQ(GameObject::Find("a/hidden"), nullptr);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), rb);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Key"), (std::vector<GameObject*>{b}));
  // Object b stays active, so this shows that a disabled component is skipped on its own account.
  rb->SetEnabled(false);
  EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
  // Passing true also admits components on inactive objects.
  EXPECT_NE(a->GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, RenewedObjectsInvalidateOldRefs) {
  auto* go = GameObject::Create("pooled");
  auto* r = go->AddComponent<Recorder>("p");
  Ref<GameObject> objectRef = go;
  Ref<Recorder> componentRef = r;
  // The object keeps its address but gets a new identity: Refs taken earlier, to it or to its
  // components, turn empty, while a Ref made afterwards from the same pointer is valid. A holder
  // from a previous use thus cannot reach a reused object.
  go->Renew();
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_TRUE(Ref<GameObject>(go));
}

}  // namespace
}  // namespace engine
