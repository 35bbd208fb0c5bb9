// A GLES 3 context without any display or window (Mesa's surfaceless EGL platform):
// frames are drawn into framebuffers and read back, so CI and tools take pictures on a
// machine with no screen at all.
#pragma once

#include <memory>
#include <string>

namespace engine::gl {

class EglOffscreenContext {
 public:
  // Creates and makes current a GLES 3 context; null with `error` set when this machine
  // has no usable EGL (no Mesa, no GLES 3 driver).
  static std::unique_ptr<EglOffscreenContext> Create(std::string* error = nullptr);
  ~EglOffscreenContext();
  EglOffscreenContext(const EglOffscreenContext&) = delete;
  EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

  // The driver's name and version (for logs).
  std::string description() const;

 private:
  EglOffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine::gl
