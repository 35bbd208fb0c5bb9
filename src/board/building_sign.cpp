// The building sign's single fall.
#include "board/building_sign.h"

#include "board/prop_sound.h"

// Plays the fall once: hasFallen is set at the first tap and silences later ones until Awake runs
// again.
void BuildingSign::Awake() {
  animator = FindAnimator(*this, "BuildingSign");
  hasFallen = false;
}

void BuildingSign::Tap() {
  if (hasFallen) return;
  hasFallen = true;
  Fire(animator, hasFallenTriggerId);
  PropSound::PlayOn(*this);
}
