// A GLES 3 context without any display or window (Mesa's surfaceless EGL platform):
// frames are drawn into framebuffers and read back, so CI and tools take pictures on a
// machine with no screen at all.
#pragma once

#include <future>
#include <memory>
#include <string>

namespace engine::gl {

class EglOffscreenContext {
 public:
  // Creates and makes current a GLES 3 context; null with `error` set when this machine
  // has no usable EGL (no Mesa, no GLES 3 driver).
  static std::unique_ptr<EglOffscreenContext> Create(std::string* error = nullptr);

  // A context made on a thread of its own: loading the driver and starting its threads
  // (tens of milliseconds) overlaps what the caller does meanwhile (the game's launch).
  class Pending {
   public:
    // Waits for the context and makes it current on the calling thread; null with
    // `error` set as Create says.
    std::unique_ptr<EglOffscreenContext> Take(std::string* error = nullptr);

   private:
    friend class EglOffscreenContext;
    struct Made {
      std::unique_ptr<EglOffscreenContext> context;
      std::string error;
    };
    std::future<Made> made_;
  };
  static Pending CreateAsync();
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
