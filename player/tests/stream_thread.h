// A stand-in for an audio stream's own thread, on which the audio library calls that stream's
// download callback: the recorder's tests hand it the blocks a download would give.
//
//   player_test::StreamThread stream;
//   stream.Run([&] { recorder.DownloadStep(block, size); });   // raises what the call raised
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace player_test {

// Runs calls one at a time on a thread of its own, as the audio library runs one stream's
// callbacks on that stream's thread.
class StreamThread {
 public:
  StreamThread() : thread_([this] { Loop(); }) {}
  ~StreamThread() {
    Run(nullptr);
    thread_.join();
  }
  // Runs `call` there and waits for it; what it raises comes back here.
  void Run(std::function<void()> call) {
    std::unique_lock lock(m_);
    call_ = std::move(call);
    pending_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !pending_; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  void Loop() {
    for (;;) {
      std::unique_lock lock(m_);
      changed_.wait(lock, [&] { return pending_; });
      if (!call_) {
        pending_ = false;
        changed_.notify_all();
        return;
      }
      try {
        call_();
      } catch (...) {
        failure_ = std::current_exception();
      }
      pending_ = false;
      changed_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable changed_;
  std::function<void()> call_;
  bool pending_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace player_test
