/*
 * Runs GETs through one curl multi handle driven by a single worker thread. Start registers the
 * callback, checks the address, prepares a Job and queues it in incoming_; Worker runs the
 * transfer, and Job::Finish turns the outcome into a response in finished_. Deliver then matches
 * each response to its callback on the main thread. The mutex guards the queues and the stop flag,
 * while callbacks_ is touched by the main thread only, so a missing callback is what marks a
 * request as cancelled.
 */
#include "platform/net/web_requests.h"

#include <curl/curl.h>

#include <mutex>

namespace furrow {

namespace {

constexpr size_t kMaxAddress = 2048;
constexpr int kPollMs = 100;  // how long the worker sleeps when nothing wakes it

// curl_global_init is not thread-safe: once, before the first worker starts.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The IPv6 form carries brackets because curl returns such a host with them.
bool Loopback(const std::string& host) {
  return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// Empty when `url` may be asked for, else why not.
std::string RefusedAddress(const std::string& url) {
  if (url.empty()) return "no address";
  if (url.size() > kMaxAddress) return "address longer than 2 KB";
  for (unsigned char c : url)
    if (c < 0x21 || c > 0x7e) return "address not printable ASCII";
  CURLU* u = curl_url();
  if (!u) return "out of memory";
  std::string why;
  // The flag lets curl parse schemes it does not support, so that the refusal below can name the
  // scheme instead of calling the address malformed.
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    why = "not a well-formed address";
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    const std::string s = scheme ? scheme : "", h = host ? host : "";
    if (s != "https" && !(s == "http" && Loopback(h)))
      why = "scheme \"" + s + "\" is not allowed (https only, plain http to this machine only)";
    // curl_url_get allocates these strings; they were copied above and must go back through
    // curl_free.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return why;
}

// Makes an address fit for a one-line error: the first 160 characters, with control and non-ASCII
// bytes shown as '?'.
std::string Shown(const std::string& url) {
  std::string out;
  for (unsigned char c : url.substr(0, 160)) out += (c < 0x20 || c > 0x7e) ? '?' : static_cast<char>(c);
  return url.size() > 160 ? out + "..." : out;
}

}  // namespace

// One transfer and everything curl points into while it runs. Curl keeps the addresses of the job
// and of its error buffer, so a Job must not move in memory; the unique_ptr is what gets passed
// around.
struct WebRequests::Job {
  WebRequestId id = 0;
  Kind kind = Kind::Text;
  std::string url;
  size_t cap = 0;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  char curlError[CURL_ERROR_SIZE] = {};

  ~Job() {
    if (easy) curl_easy_cleanup(easy);
  }

  // Counts bytes as they arrive, before storing them. With a cap of 65536 and 65000 already held,
  // a block of 1000 is refused whole.
  static size_t Write(char* data, size_t size, size_t count, void* user) {
    Job& job = *static_cast<Job*>(user);
    const size_t n = size * count;
    if (job.body.size() + n > job.cap) {
      job.tooLarge = true;
      return 0;  // stops the transfer with a write error
    }
    job.body.append(data, n);
    return n;
  }

  bool Prepare(const WebLimits& limits) {
    easy = curl_easy_init();
    if (!easy) return false;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Keeps curl from using signals for timeouts, which is needed when transfers run off the main
    // thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Rejects early when the server declares a length; Write covers the other bodies.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
    // Lets Worker get from a finished curl handle back to its Job.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    return true;
  }

  WebResponse Finish(CURLcode code) const {
    WebResponse r;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    const std::string where = " (" + Shown(url) + ")";
    // Must come first: a transfer stopped by Write reports only a general write error, and
    // tooLarge holds the real reason.
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = "larger than " + std::to_string(cap) + " bytes" + where;
    } else if (code != CURLE_OK) {
      r.error = std::string(curlError[0] ? curlError : curl_easy_strerror(code)) + where;
    } else if (r.status != 200) {
      r.error = "HTTP " + std::to_string(r.status) + where;
    } else if (kind == Kind::Image) {
      std::string why;
      if (DecodePng(body, r.image, why)) r.ok = true;
      else r.error = why + where;
    } else {
      r.text = body;
      r.ok = true;
    }
    return r;
  }
};

WebRequests::WebRequests(WebLimits limits) : limits_(limits) {
  GlobalInitOnce();
  multi_ = curl_multi_init();
}

// The order matters: stop_ is set and the worker woken, then joined, so nothing else uses the
// multi handle or the queues when they are torn down. Callbacks still waiting are dropped without
// being run.
WebRequests::~WebRequests() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  if (worker_.joinable()) worker_.join();
  incoming_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

WebRequestId WebRequests::GetText(const std::string& url, WebDone done) { return Start(url, Kind::Text, std::move(done)); }
WebRequestId WebRequests::GetImage(const std::string& url, WebDone done) { return Start(url, Kind::Image, std::move(done)); }

// Main thread only, as it touches next_id_ and callbacks_ without the lock. A refusal is queued in
// finished_ like a normal answer, so the caller has the id before `done` can run.
WebRequestId WebRequests::Start(const std::string& url, Kind kind, WebDone done) {
  const WebRequestId id = next_id_++;
  callbacks_[id] = std::move(done);
  auto job = std::make_unique<Job>();
  job->id = id;
  job->kind = kind;
  job->url = url;
  job->cap = kind == Kind::Text ? limits_.maxTextBytes : limits_.maxImageBytes;
  std::string why = RefusedAddress(url);
  if (why.empty() && (!multi_ || !job->Prepare(limits_))) why = "cannot start a web request";
  std::lock_guard<std::mutex> lock(mutex_);
  if (!why.empty()) {
    WebResponse refused;
    refused.error = why + " (" + Shown(url) + ")";
    finished_.push_back({id, std::move(refused)});
    return id;
  }
  incoming_.push_back(std::move(job));
  EnsureWorker();
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return id;
}

// Called with mutex_ held. The thread starts with the first accepted request and is then kept
// until destruction.
void WebRequests::EnsureWorker() {
  if (!worker_.joinable()) worker_ = std::thread([this] { Worker(); });
}

void WebRequests::Cancel(WebRequestId id) {
  // An id that is unknown, delivered or already cancelled has no callback, so there is nothing to
  // tell the worker.
  if (callbacks_.erase(id) == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_.push_back(id);
  if (multi_ && worker_.joinable()) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void WebRequests::Deliver() {
  std::vector<Finished> ready;  // an empty one allocates nothing: a quiet frame stays free
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the whole list under the lock lets callbacks run without it, so they can start or
    // cancel requests without deadlock.
    ready.swap(finished_);
  }
  for (Finished& f : ready) {
    auto it = callbacks_.find(f.id);
    if (it == callbacks_.end()) continue;  // cancelled
    WebDone done = std::move(it->second);
    // Erased before the call, because the callback may change callbacks_ and invalidate the
    // iterator.
    callbacks_.erase(it);
    if (done) done(f.response);
  }
}

size_t WebRequests::pending() const { return callbacks_.size(); }

void WebRequests::Worker() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::unordered_map<WebRequestId, std::unique_ptr<Job>> active;
  while (true) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) break;
      // New jobs are added before cancellations are handled, so a request cancelled before the
      // worker ever saw it is still found in `active`.
      for (auto& job : incoming_) {
        curl_multi_add_handle(multi, job->easy);
        active[job->id] = std::move(job);
      }
      incoming_.clear();
      for (WebRequestId id : cancelled_) {
        auto it = active.find(id);
        // Already finished: its response may sit in finished_, where Deliver skips it for lack of
        // a callback.
        if (it == active.end()) continue;
        curl_multi_remove_handle(multi, it->second->easy);
        active.erase(it);
      }
      cancelled_.clear();
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* job = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
      // Read before the handle is removed, since removal invalidates `msg`.
      const CURLcode code = msg->data.result;
      curl_multi_remove_handle(multi, msg->easy_handle);
      WebResponse response = job->Finish(code);  // decodes a picture: off the main thread
      // Copied because the erase destroys the Job.
      const WebRequestId id = job->id;
      active.erase(id);
      std::lock_guard<std::mutex> lock(mutex_);
      finished_.push_back({id, std::move(response)});
    }
    // Sleeps until there is network activity, a wakeup call or the timeout, without holding the
    // lock.
    curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  // Handles must leave the multi handle before the jobs clean them up as `active` goes out of
  // scope.
  for (auto& [id, job] : active) curl_multi_remove_handle(multi, job->easy);
}

}  // namespace furrow
