// The chest room: a visit from three keys to the close, chests, the grand prize, the
// key slots and the extra keys for a rewarded video.
#include "meta/chest_room_controller.h"

#include "framework/tween/tween_extensions.h"
#include "framework/widgets/base_button.h"
#include "game/game_controller.h"
#include "meta/chest_ui_behaviour.h"
#include "meta/store_controller.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "screens/ui_controller.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "sound/game_audio_controller.h"

namespace Korvane::UI {

namespace TE = TweenExtensions;

namespace {

// Coins a chest holds when the reward list is empty (the smallest amount the authoring
// rule 25 x r + 1 gives).
constexpr int kFallbackCoinsReward = 26;
// The room's stream of the launch seed (engine::Random::Seed).
constexpr std::uint64_t kPrizeStream = 0xC4E57;

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetKeyImage(engine::Image* image, const std::string& sprite, const engine::Color& color) {
  if (image == nullptr) return;
  image->SetSprite(sprite);
  image->SetColor(color);
}

}  // namespace

ChestRoomController* ChestRoomController::instance = nullptr;

// Awake derives wasLaunched from firstLaunchMainPrizeWinGuarantee, so the settings have to be
// applied before Awake for that flag to count.
void ChestRoomController::ApplySettings(const ChestRoomSettings& settings) {
  mainPrizeChance = settings.mainPrizeChance;
  coinsRewardsList = settings.coinsRewardsList;
  extraKeysAmount = settings.extraKeysAmount;
  firstLaunchMainPrizeWinGuarantee = settings.firstLaunchMainPrizeWinGuarantee;
  keyScaleTime = settings.keyScaleTime;
  maxKeyScale = settings.maxKeyScale;
}

// The canvas flag is the test, so the room still counts as open during the closing animation,
// until Hide's finish step disables the canvas.
bool ChestRoomController::IsChestRoomOpened() {
  return instance != nullptr && instance->mainCanvas != nullptr && instance->mainCanvas->enabled();
}

void ChestRoomController::Awake() {
  UICanvasAbstract::Awake();
  instance = this;
  prizes_ = engine::Pcg32(engine::Random::Seed(), kPrizeStream);
  // By name it opens as the developer's entry does (OpenChestRoomDev).
  UIController::RegisterScreen({"ChestRoom", IsChestRoomOpened, [] {
                                  if (instance != nullptr) OpenChestRoomDev();
                                  return instance != nullptr;
                                }});
  if (mainCanvas != nullptr) mainCanvas->SetEnabled(false);
  // With the guarantee off the room counts as launched from the start, and every chest goes by
  // mainPrizeChance. With it on, wasLaunched stays false until a grand prize has been won, even
  // across runs.
  wasLaunched = !firstLaunchMainPrizeWinGuarantee || engine::Prefs::GetInt(WAS_CHEST_ROOM_LAUNCHED, 0) != 0;
  // Keys of a visit the last run did not finish come back to the player.
  if (const int unspent = engine::Prefs::GetInt(ROOM_KEYS_LEFT, 0); unspent > 0) {
    GameController::SetKeysCount(GameController::KeysCount() + unspent);
    engine::Log::Info("[ChestRoom]: " + std::to_string(unspent) +
                      " room keys of an unfinished visit were given back.");
  }
  // The record is removed once the keys are credited; left in place, it would give the same keys
  // back again at the next start.
  engine::Prefs::DeleteKey(ROOM_KEYS_LEFT);
}

void ChestRoomController::OnDestroy() {
  StopKeyScaleAnimation();
  // The pointer is cleared only while it still names this room, so destroying an old room does not
  // cut off a newer one whose Awake has already run.
  if (instance == this) instance = nullptr;
}

void ChestRoomController::OpenChestRoom(int currentCoinsAmount, StoreProduct* prize,
                                        std::function<void()> onCloseDelegate) {
  if (instance != nullptr) instance->Open(currentCoinsAmount, prize, std::move(onCloseDelegate), true);
}

StoreProduct* ChestRoomController::DrawGrandPrize() {
  StoreDatabase* db = StoreController::Database();
  return instance != nullptr && db != nullptr ? db->GetRandomLockedProduct(instance->prizes_) : nullptr;
}

void ChestRoomController::OpenChestRoomDev() {
  if (instance != nullptr) instance->Open(20, nullptr, nullptr, false);
}

// Resets everything a former visit left behind before the room is shown. paidVisit has to be set
// before StoreKeysLeft reads it, and keysLeft before both StoreKeysLeft and ActiveKey.
void ChestRoomController::Open(int currentCoinsAmount, StoreProduct* prize, std::function<void()> onCloseDelegate,
                               bool paid) {
  OnCloseDelegate = std::move(onCloseDelegate);
  mainPrize = prize;
  extraKeysUsed = false;
  isTopPrizeOwned = false;
  closing = false;
  paidVisit = paid;
  coinsAmount = currentCoinsAmount;
  const bool withSkin = prize != nullptr;
  // Exactly one of the two prize pictures is shown: the coin pile without a skin, the skin's icon
  // with one.
  SetShown(mainPrizeCoins, !withSkin);
  if (mainPrizeImage != nullptr) {
    mainPrizeImage->gameObject()->SetActive(withSkin);
    if (withSkin) mainPrizeImage->SetSprite(prize->UnlockedIcon());
  }
  SetCoinsText();
  for (ChestUIBehaviour* chest : chestsBehavioursArray) chest->Reset();
  for (engine::Image* key : {leftKeyImage, middleKeyImage, rightKeyImage}) SetKeyImage(key, keySprite, keyColor);
  keysLeft = 3;
  // Stored before the first tap, so a run that ends right after opening still gives all three keys
  // back.
  StoreKeysLeft();
  RunKeyScaleAnimation(ActiveKey());
  if (mainCanvas != nullptr) mainCanvas->SetEnabled(true);
  Show();
  if (!GameController::NoAds()) AdsManager::HideBanner();
}

// Keys are spent from right to left. The count is read before a tap lowers it, so during a tap
// this is the key being spent, and after it the next one to pulse.
engine::Image* ChestRoomController::ActiveKey() const {
  if (keysLeft == 3) return rightKeyImage;
  if (keysLeft == 2) return middleKeyImage;
  return leftKeyImage;
}

// Grows the key, shrinks it back to 1 and starts over from the second tween's completion, so one
// pulse lasts twice keyScaleTime. The handle is replaced at each half and names the running one,
// which is why killing it ends the whole loop. It holds a single pulse: a second one started
// without stopping the first would leave the first out of reach.
void ChestRoomController::RunKeyScaleAnimation(engine::Image* image) {
  if (image == nullptr) return;
  engine::Transform* key = image->transform();
  keyScaleAnimTween = TE::DOScale(key, maxKeyScale, keyScaleTime)->SetEasing(Ease::Type::SineIn)->OnComplete([this, image] {
    keyScaleAnimTween = TE::DOScale(image->transform(), 1.0f, keyScaleTime)
                            ->SetEasing(Ease::Type::SineOut)
                            ->OnComplete([this, image] { RunKeyScaleAnimation(image); });
  });
}

void ChestRoomController::StopKeyScaleAnimation() {
  keyScaleAnimTween.Kill();
  keyScaleAnimTween.reset();
}

// Mirrors the count for Awake to give back: after one tap of a paid visit 2 is stored, and a run
// ending there returns 2 keys. The developer's visit is left out, since its keys were not taken
// from the player and would come back as a gift.
void ChestRoomController::StoreKeysLeft() {
  if (!paidVisit) return;
  if (keysLeft > 0)
    engine::Prefs::SetInt(ROOM_KEYS_LEFT, keysLeft);
  else
    engine::Prefs::DeleteKey(ROOM_KEYS_LEFT);
}

void ChestRoomController::SetCoinsText() {
  if (coinsText != nullptr) coinsText->SetText(std::to_string(coinsAmount));
}

void ChestRoomController::Show() {
  if (mainCanvas != nullptr) mainCanvas->SetEnabled(true);
  if (mainPanel != nullptr) TE::DOScale(mainPanel->transform(), 1.0f, 0.5f);
  if (holderTransform != nullptr) {
    // The holder starts 2300 units below its place and slides up in 0.5 seconds. The fade further
    // down waits 0.2 seconds and takes 0.3, so both end together.
    holderTransform->SetAnchoredPosition({0.0f, -2300.0f});
    TE::DOAnchoredPosition(holderTransform, engine::Vector3(0.0f, 0.0f, 0.0f), 0.5f)->SetEasing(Ease::Type::SineOut);
  }
  StartRoutine(ShineRoutine());
  if (holderCanvasGroup != nullptr) {
    engine::CanvasGroup* group = holderCanvasGroup;
    // The delayed call runs after this method has returned, so it keeps a Ref and looks the group
    // up again instead of using the raw pointer.
    engine::Ref<engine::CanvasGroup> ref(group);
    Tween::DelayedCall(0.2f, [ref] {
      if (engine::CanvasGroup* g = ref.get()) TE::DOFade(g, 1.0f, 0.3f);
    });
  }
  SetShown(keysContainerObject, true);
  if (keysPanelCanvasGroup != nullptr) {
    keysPanelCanvasGroup->SetAlpha(0.0f);
    TE::DOFade(keysPanelCanvasGroup, 1.0f, 0.5f);
  }
  // The offer may still be up from the last visit. It is hidden and made transparent here because
  // SwapKeysAndOffer later fades it in from that state.
  SetShown(extraKeysPanelObject, false);
  if (extraKeysPanelCanvasGroup != nullptr) extraKeysPanelCanvasGroup->SetAlpha(0.0f);
  if (coinsPanel != nullptr) {
    coinsPanel->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    TE::DOScale(coinsPanel->transform(), 1.0f, 0.5f)->SetEasing(Ease::Type::BackOut);
  }
}

// Runs until StopAllRoutines in Hide ends it. Each step lasts one second, as long as its tweens,
// and turns the shine by 10 degrees, so a full turn takes 36 steps, about 36 seconds.
engine::Routine ChestRoomController::ShineRoutine() {
  if (topPrizeShine == nullptr) co_return;
  engine::Transform* shine = topPrizeShine->transform();
  for (;;) {
    for (float scale : {1.15f, 0.9f}) {
      TE::DOScale(shine, scale, 1.0f)->SetEasing(Ease::Type::SineInOut);
      engine::Vector3 euler = shine->localEulerAngles();
      euler.z -= 10.0f;
      TE::DOLocalRotate(shine, euler, 1.0f);
      co_await engine::Seconds(1.0f);
    }
  }
}

int ChestRoomController::RandomCoinsReward() {
  if (coinsRewardsList.empty()) {
    engine::Log::Error("[ChestRoom]: the coin rewards list is empty; the chest holds " +
                       std::to_string(kFallbackCoinsReward) + " coins.");
    return kFallbackCoinsReward;
  }
  // The index relies on the integer Range leaving out its upper bound: a list of five amounts
  // needs 0 to 4.
  return coinsRewardsList[static_cast<std::size_t>(prizes_.Range(0, static_cast<int>(coinsRewardsList.size())))];
}

// Spends one key on a chest. The key is greyed and the reward decided while keysLeft still holds
// the count before the tap; only then is it lowered, stored and used to choose what comes next.
// Lowering it earlier would grey the wrong key and shift the guaranteed prize.
void ChestRoomController::OnChestClick(ChestUIBehaviour* chestRef) {
  ChestRoomController* self = instance;
  if (self == nullptr || chestRef == nullptr || self->keysLeft <= 0 || self->closing) return;

  self->StopKeyScaleAnimation();
  if (engine::Image* key = self->ActiveKey()) {
    key->SetSprite(self->keyUncollectedSprite);
    TE::DOColor(key, self->keyUncollectedColor, 0.5f);
    TE::DOScale(key->transform(), 1.0f, 0.5f)->SetEasing(Ease::Type::SineOut);
  }

  // Before the first grand prize ever, chests pay coins until the last key: taps at 3 and 2 keys
  // give coins, the tap at 1 key the prize. A visit broken off earlier leaves the guarantee for
  // the next one. Afterwards each tap wins if its draw is below mainPrizeChance. Once the prize is
  // won, no further chance is drawn in this visit.
  const bool grandPrize =
      !self->isTopPrizeOwned && ((self->wasLaunched && self->prizes_.Range(0.0f, 1.0f) < self->mainPrizeChance) ||
                                 (!self->wasLaunched && self->keysLeft == 1));
  if (grandPrize) {
    self->isTopPrizeOwned = true;
    if (StoreProduct* prize = self->mainPrize) {
      chestRef->OpenItemReward(prize->UnlockedIcon(), prize->ID());
      StoreController::UnlockProduct(prize);
      StoreController::TryToSelectProduct(prize);
      ApplySkin(*prize);
      // The shop marker may have pointed at the skin just won.
      UIController::CheckShop();
    } else {
      chestRef->OpenCoinReward(kGrandPrizeCoins);
      // coinsAmount is the room's own figure for the balance text, while CollectCoins credits the
      // player, so both have to get the same amount.
      self->coinsAmount += kGrandPrizeCoins;
      AnalyticsController::SendSourceEvent(static_cast<float>(kGrandPrizeCoins), "ChestRoom", "GrandPrice");
      GameController::CollectCoins(kGrandPrizeCoins);
      self->SetCoinsText();
    }
    // The pref carries the end of the guarantee to later runs; wasLaunched below does the same for
    // the rest of this one.
    engine::Prefs::SetInt(WAS_CHEST_ROOM_LAUNCHED, 1);
    StoreController::Save();
    self->wasLaunched = true;
  } else {
    const int amount = self->RandomCoinsReward();
    chestRef->OpenCoinReward(amount);
    self->coinsAmount += amount;
    AnalyticsController::SendSourceEvent(static_cast<float>(amount), "ChestRoom", "GrandDefaultPrice");
    GameController::CollectCoins(amount);
    self->SetCoinsText();
  }

  self->keysLeft -= 1;
  self->StoreKeysLeft();
  // The last key spent, the room can be left at once (not only once the offer is up).
  if (self->keysLeft == 0 && self->closeChestRoomButton != nullptr) self->closeChestRoomButton->SetInteractable(true);
  // The first time the keys run out the video offer comes up, the second time the room closes by
  // itself. With three extra keys, the third tap brings the offer and the sixth starts the timed
  // close.
  if (self->keysLeft > 0) {
    self->RunKeyScaleAnimation(self->ActiveKey());
  } else if (!self->extraKeysUsed) {
    self->SwapKeysAndOffer(true);
  } else {
    // The handle is kept so that CloseChestRoom can cancel this call when the player leaves before
    // the 2.5 seconds are over.
    self->delayedCloseTween = Tween::DelayedCall(2.5f, [] { CloseChestRoom(); });
  }
}

// Works in two steps of 0.5 seconds: the old side fades out, then reveal switches the objects and
// fades the new side in. Without a group to fade out, reveal runs at once. The callbacks run after
// this method returns, so they hold a Ref and check it.
void ChestRoomController::SwapKeysAndOffer(bool toOffer) {
  engine::Ref<ChestRoomController> ref(this);
  auto reveal = [ref, toOffer] {
    ChestRoomController* c = ref.get();
    if (c == nullptr) return;
    // The side going away is gone, not only transparent: a tap where the offer was must
    // not buy keys again.
    SetShown(toOffer ? c->keysContainerObject : c->extraKeysPanelObject, false);
    SetShown(toOffer ? c->extraKeysPanelObject : c->keysContainerObject, true);
    engine::CanvasGroup* to = toOffer ? c->extraKeysPanelCanvasGroup : c->keysPanelCanvasGroup;
    // Without a group to fade in, an empty delay of the same length takes its place, so the
    // completion below still sets the close button.
    TweenCase* fade = to != nullptr ? TE::DOFade(to, 1.0f, 0.5f) : Tween::DelayedCall(0.5f, nullptr);
    // The close button follows the keys: extra keys spent before this fade ends leave
    // it working.
    fade->OnComplete([ref] {
      if (ChestRoomController* room = ref.get(); room != nullptr && room->closeChestRoomButton != nullptr)
        room->closeChestRoomButton->SetInteractable(room->keysLeft == 0);
    });
  };
  if (engine::CanvasGroup* from = toOffer ? keysPanelCanvasGroup : extraKeysPanelCanvasGroup)
    TE::DOFade(from, 0.0f, 0.5f)->OnComplete(reveal);
  else
    reveal();
}

void ChestRoomController::GetExtraKeysButton() {
  GameAudioController::PlayButtonAudio();
  GetExtraKeys();
}

void ChestRoomController::GetExtraKeys() {
  if (keysLeft > 0) return;  // the offer is only for a room without keys
  engine::Ref<ChestRoomController> ref(this);
  AdsManager::ShowRewardBasedVideo([ref](bool finished) {
    ChestRoomController* c = ref.get();
    if (c == nullptr) return;
    // Set before the result is looked at, so an unfinished video counts as used too; the keys and
    // the way back to the slots need a finished one.
    c->extraKeysUsed = true;
    if (!finished) return;
    c->AddExtraKeys(c->extraKeysAmount);
    c->SwapKeysAndOffer(false);
  });
}

// The count is held to the three slots. The images are chosen by amount, not by keysLeft, which
// fits because GetExtraKeys goes on only with no keys left: an amount of 2 refills the left and
// middle slots, and the middle one pulses.
void ChestRoomController::AddExtraKeys(int amount) {
  if (amount <= 0) return;
  keysLeft = std::clamp(keysLeft + amount, 0, 3);
  StoreKeysLeft();
  if (closeChestRoomButton != nullptr) closeChestRoomButton->SetInteractable(keysLeft == 0);
  RunKeyScaleAnimation(ActiveKey());
  SetKeyImage(leftKeyImage, keySprite, keyColor);
  if (amount >= 2) SetKeyImage(middleKeyImage, keySprite, keyColor);
  if (amount > 2) SetKeyImage(rightKeyImage, keySprite, keyColor);
}

void ChestRoomController::CloseChestRoomButton() {
  GameAudioController::PlayButtonAudio();
  CloseChestRoom();
}

void ChestRoomController::CloseChestRoom() {
  ChestRoomController* self = instance;
  if (self == nullptr || self->keysLeft > 0 || self->closing || !IsChestRoomOpened()) return;
  // Closing once: a second close (the button and the timed close together) would run
  // the close action, the next level, twice.
  self->closing = true;
  // When the button is used first, the timed close is still pending and is dropped here.
  self->delayedCloseTween.Kill();
  if (self->closeChestRoomButton != nullptr) self->closeChestRoomButton->SetInteractable(false);
  self->Hide();
  self->StopKeyScaleAnimation();
  if (!GameController::NoAds()) AdsManager::ShowBanner();
}

void ChestRoomController::Hide() {
  if (mainPanel != nullptr) TE::DOScale(mainPanel->transform(), 0.0f, 0.5f);
  if (holderCanvasGroup != nullptr) TE::DOFade(holderCanvasGroup, 0.0f, 0.3f);
  if (coinsPanel != nullptr) TE::DOScale(coinsPanel->transform(), 1.0f, 0.5f)->SetEasing(Ease::Type::BackIn);
  // Ends ShineRoutine, which has no exit of its own once it is looping.
  StopAllRoutines();
  engine::Ref<ChestRoomController> ref(this);
  // Runs when the slide out has ended, or at once without a holder. The canvas goes off first, so
  // the room no longer counts as open when the close action starts.
  auto finish = [ref] {
    ChestRoomController* c = ref.get();
    if (c == nullptr) return;
    if (c->mainCanvas != nullptr) c->mainCanvas->SetEnabled(false);
    // The action is moved out and the member cleared before the call. If the action opens the room
    // again, the new close action stored by Open is not wiped afterwards.
    std::function<void()> onClose = std::move(c->OnCloseDelegate);
    c->OnCloseDelegate = nullptr;
    if (onClose) onClose();
  };
  if (holderTransform != nullptr)
    TE::DOAnchoredPosition(holderTransform, engine::Vector3(0.0f, -2300.0f, 0.0f), 0.5f)
        ->SetEasing(Ease::Type::SineIn)
        ->OnComplete(finish);
  else
    finish();
}

}  // namespace Korvane::UI
