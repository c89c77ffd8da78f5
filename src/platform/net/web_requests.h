#pragma once
// Web requests (a world service): GETs of a short text or of a picture, done on one worker
// thread and handed back on the main thread, between frames, so that no frame ever waits for
// the network.
//
// Every request is bounded: 3 s to connect and 8 s in all, at most 3 redirects, status 200
// only, a byte cap counted in the write callback (64 KiB for a text, 2 MiB for a picture; the
// only cap that holds for a body without a length), certificates checked, no automatic
// decompression. The address asked for is https, or plain http to this machine's own loopback
// address (which no one on the network can see or change); every redirect must be https.
// Pictures are decoded with libspng on the worker (see png_decode.h).
//
//   web.GetText(url, [](const WebResponse& r) { if (r.ok) use(r.text); else log(r.error); });
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/png_decode.h"
#include "platform/scene/world_system.h"

namespace furrow {

struct WebLimits {
  long connectTimeoutMs = 3000;
  long totalTimeoutMs = 8000;
  long maxRedirects = 3;
  size_t maxTextBytes = 64 * 1024;
  size_t maxImageBytes = 2 * 1024 * 1024;
};

struct WebResponse {
  bool ok = false;     // status 200 and the content within its limits (a picture also decoded)
  long status = 0;     // the last HTTP status seen, 0 when none arrived
  std::string error;   // why not, one line naming the address
  std::string text;    // a text request's body
  DecodedImage image;  // a picture request's pixels
};

using WebRequestId = uint64_t;
using WebDone = std::function<void(const WebResponse&)>;

class WebRequests final : public WorldSystem {
 public:
  explicit WebRequests(WebLimits limits = {});
  // Stops what is still running (promptly: the worker drops its transfers) and joins the worker.
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // Start a GET. `done` runs later on the main thread, in Deliver, unless cancelled first; an
  // address that is refused at once still answers there, never inside this call.
  WebRequestId GetText(const std::string& url, WebDone done);
  WebRequestId GetImage(const std::string& url, WebDone done);
  // Drops a request: its transfer stops and `done` never runs. Harmless for a finished one.
  void Cancel(WebRequestId id);

  // Runs the callbacks of the finished requests, in the order they finished.
  void Deliver();
  // Requests started and not yet delivered or cancelled.
  size_t pending() const;

  void FrameStart() override { Deliver(); }

  const WebLimits& limits() const { return limits_; }

 private:
  enum class Kind { Text, Image };
  struct Job;
  struct Finished {
    WebRequestId id;
    WebResponse response;
  };
  WebRequestId Start(const std::string& url, Kind kind, WebDone done);
  void Worker();
  void EnsureWorker();

  WebLimits limits_;
  void* multi_ = nullptr;  // the worker's curl multi handle (made here, so Wake works at once)
  std::thread worker_;
  mutable std::mutex mutex_;
  bool stop_ = false;
  std::vector<std::unique_ptr<Job>> incoming_;  // guarded: handed to the worker
  std::vector<WebRequestId> cancelled_;         // guarded: for the worker to drop
  std::vector<Finished> finished_;              // guarded: for Deliver
  std::unordered_map<WebRequestId, WebDone> callbacks_;  // main thread only
  WebRequestId next_id_ = 1;
};

}  // namespace furrow
