// SpriteToggle: the switch's picture.
#include "screens/sprite_toggle.h"

#include "platform/image.h"

void SpriteToggle::ShowSprite() {
  if (imageRef != nullptr) imageRef->SetSprite(isActive ? activeSprite : disableSprite);
}
