// What the headless driver reads of the store and the chest room: the "store" and
// "chestRoom" parts of its state. Field names are documented in docs/store.md.
#pragma once

#include <nlohmann/json.hpp>

class MetaDriver {
 public:
  // state.store: open, tab, page and pages, balance, prices, selected and unlocked ids
  // per kind, the locked ids of the page, the roulette, and every tile on screen with
  // the path to press it by.
  static nlohmann::json StoreState();
  // state.chestRoom: open, keys left, the balance shown, the grand prize, and each chest
  // with the path to press it by and what it held once opened.
  static nlohmann::json ChestRoomState();
  // What an automatic player does in an open chest room: opens the first closed chest
  // while keys are left, else closes the room. Used by the soaks.
  static void SpendKeyOrCloseChestRoom();
};
