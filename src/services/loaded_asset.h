// The App's copy of a data asset type T, read on first use from T::kFileName in the
// data-asset directory with T::ReadFile (which reports problems and never fails).
#pragma once

#include <memory>

#include "platform/app.h"
#include "platform/application.h"
#include "platform/files.h"

template <class T>
T& LoadedAsset() {
  struct Holder final : engine::AppModule {
    std::unique_ptr<T> asset;
  };
  auto* holder = engine::App::current()->GetOrAddModule<Holder>();
  if (!holder->asset)
    holder->asset = T::ReadFile(engine::Files::Join(engine::Application::dataAssetsPath(), T::kFileName));
  return *holder->asset;
}
