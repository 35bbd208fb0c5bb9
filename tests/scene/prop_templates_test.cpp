// The prop templates: each builds a tappable prop on the props' layer with sound meshes
// and animations that reach their parts, reacts to a tap, and plays its sound only while
// the sound switch is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "board/campfire.h"
#include "board/layers.h"
#include "board/traffic_light.h"
#include "board/environment_prop.h"
#include "board/prop_sound.h"
#include "board/windmill.h"
#include "framework/audio/audio_fixture.h"
#include "framework/settings/game_settings_prefs.h"
#include "framework/tween/tween_fixture.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/templates.h"
#include "presentation/color_entity.h"
#include "scene/props/prop_templates.h"

namespace {

using PropTemplatesTest = Korvane::testing::TweenTest;

// Each template is built, inspected and tapped in turn. Sound, animator and recolourable parts are
// optional while inspecting, so a prop without them passes those checks, but the tap at the end
// must have a visible effect on every prop.
TEST_F(PropTemplatesTest, EveryTemplateBuildsATappablePropWhoseAnimationsReachItsParts) {
  PropTemplates::Register();
  for (const char* name : PropTemplates::kAll) {
    SCOPED_TRACE(name);
    engine::GameObject* root = engine::Instantiate(name);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layer(), Layers::Props);
    EXPECT_NE(root->GetComponent<engine::BoxCollider>(), nullptr);
    EnvironmentProp* prop = EnvironmentProp::On(root);
    ASSERT_NE(prop, nullptr);

    std::vector<engine::MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers);
    EXPECT_FALSE(renderers.empty());
    for (engine::MeshRenderer* renderer : renderers) {
      const engine::Mesh* mesh = engine::Meshes::Get(renderer->mesh());
      ASSERT_NE(mesh, nullptr) << renderer->name();
      // Validate returns a description of the first problem, so an empty string means a sound
      // mesh.
      EXPECT_EQ(mesh->Validate(), "") << renderer->name();
    }
    std::vector<ColorEntity*> recolourable;
    root->GetComponentsInChildren(recolourable);
    for (ColorEntity* entity : recolourable) EXPECT_EQ(entity->ColorTag(), PropTemplates::kAccentsGroup);

    if (auto* sound = root->GetComponent<PropSound>()) {
      EXPECT_NE(std::find_if(PropTemplates::kSoundFiles.begin(), PropTemplates::kSoundFiles.end(),
                             [&](const char* f) { return sound->clipFile == f; }),
                PropTemplates::kSoundFiles.end())
          << sound->clipFile;
    }

    auto* animator = root->GetComponent<engine::Animator>();
    if (animator != nullptr) {
      for (const engine::AnimatorState& state : animator->controller()->states)
        for (const engine::AnimationTrack& track : state.clip.tracks)
          EXPECT_NE(root->transform()->Find(track.path), nullptr) << state.name << ": " << track.path;
    }

    // 200 frames of 1/60 s are about 3.3 s. Without the wait, a cooldown still running from the
    // start could swallow the tap and the checks below would fail.
    Frames(200, 1.0f / 60.0f);  // past every cooldown that starts with the prop
    auto* fire = root->GetComponent<Campfire>();
    auto* windmill = root->GetComponent<Windmill>();
    prop->Tap();
    Frames(2);
    // The effect of a tap depends on the prop: a campfire stops emitting, a windmill takes its tap
    // speed as the target, and any other prop must own an animator that has left "Idle" within two
    // frames.
    if (fire != nullptr) {
      EXPECT_FALSE(fire->fireParticle->isEmitting()) << "switched off";
    } else if (windmill != nullptr) {
      EXPECT_EQ(windmill->targetWindSpeed, windmill->tapWingSpeeed);
    } else {
      ASSERT_NE(animator, nullptr);
      EXPECT_STRNE(animator->currentStateName().c_str(), "Idle") << "the tap's trigger starts an animation";
    }
    // Destroying the prop and running a frame keeps it from lingering in the scene while the next
    // template is built and tapped.
    engine::Object::Destroy(root);
    Frames(1);
  }
}

TEST_F(PropTemplatesTest, TheTrafficLightsLampsAndTheWindmillsRotorAreWired) {
  PropTemplates::Register();
  auto* light = engine::Instantiate(PropTemplates::kTrafficLight)->GetComponent<TrafficLight>();
  ASSERT_NE(light, nullptr);
  // The coloured and gray lamps are separate objects, so a fresh light must have all three
  // coloured ones active and all three gray ones inactive. The null test comes first in each
  // condition, so an unwired lamp fails the check without being dereferenced.
  for (engine::GameObject* lit : {light->topColoredLight, light->middleColoredLight, light->bottomColoredLight})
    EXPECT_TRUE(lit != nullptr && lit->activeSelf());
  for (engine::GameObject* unlit : {light->topGrayLight, light->middleGrayLight, light->bottomGrayLight})
    EXPECT_TRUE(unlit != nullptr && !unlit->activeSelf());
  auto* windmill = engine::Instantiate(PropTemplates::kWindmill)->GetComponent<Windmill>();
  ASSERT_NE(windmill, nullptr);
  ASSERT_NE(windmill->rotatorTransform, nullptr);
  EXPECT_LT(windmill->minWindSpeed, windmill->maxWindSpeed);
  // The tap speed lies above the whole ordinary range, so a tap always asks for a faster turn than
  // the wind does.
  EXPECT_GT(windmill->tapWingSpeeed, windmill->maxWindSpeed);
  const engine::Vector3 before = windmill->rotatorTransform->localEulerAngles();
  Frames(120);
  EXPECT_NE(windmill->rotatorTransform->localEulerAngles().z, before.z) << "the rotor turns by itself";
}

class PropSoundTest : public Korvane::testing::AudioSceneTest {};

// Only horn_short.wav is written, and before the scene is built, so the van has a sound to play
// while the axe's file is absent.
TEST_F(PropSoundTest, ATapPlaysThePropsSoundOnlyWhileSoundIsOn) {
  WriteSound("horn_short.wav", 0.3f);
  Build();
  PropTemplates::Register();
  EnvironmentProp* van = EnvironmentProp::On(engine::Instantiate(PropTemplates::kVan));
  EnvironmentProp* axe = EnvironmentProp::On(engine::Instantiate(PropTemplates::kTimberAxe));  // its file is missing
  EnvironmentProp* secondVan = EnvironmentProp::On(engine::Instantiate(PropTemplates::kVan));
  // One frame lets the props set themselves up, which is when the missing file gets logged; the
  // log is read only after it.
  Frames(1, kStep);
  bool reported = false;
  // A single line must hold all three parts: the tag at its very start (rfind with position 0
  // matches nowhere else), the file name and the prop's name.
  for (const engine::LogLine& line : engine::Log::Take())
    reported |= line.text.rfind("[PropSound]: ", 0) == 0 && line.text.find("prop_knock.wav") != std::string::npos &&
                line.text.find("\"Prop_TimberAxe\" stays silent") != std::string::npos;
  EXPECT_TRUE(reported) << "a missing sound file is reported once, when the prop is set up";
  // This is a reference to the live list, so each size read below reflects the taps made so far.
  // No frame runs from here on, so no sound finishes between the checks.
  const auto& sounds = Korvane::AudioController::instance->activeSounds;
  const std::size_t before = sounds.size();
  van->Tap();
  axe->Tap();
  // Two taps add one entry: the van's sound, since the axe has no clip.
  ASSERT_EQ(sounds.size(), before + 1);
  EXPECT_EQ(sounds.back()->clip()->name(), "horn_short");
  secondVan->Tap();
  ASSERT_EQ(sounds.size(), before + 2);
  // With before at 0, the first van's sound is at index 0 and the second van's at index 1.
  // Comparing the clips themselves, not their names, shows the file was not decoded twice.
  EXPECT_EQ(sounds[before]->clip(), sounds[before + 1]->clip()) << "props of one file share one decoded clip";

  Korvane::GameSettingsPrefs::Set("sound", 0.0f);
  van->Tap();
  // The count stays at the two earlier sounds, which are still listed, so a third entry could only
  // come from the tap made with sound off.
  EXPECT_EQ(sounds.size(), before + 2);
}

}  // namespace
