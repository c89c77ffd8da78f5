#pragma once
// A small HTTP server on 127.0.0.1 for the tests of web requests: each path answers with a
// handler that writes the raw response, so a test can send anything a real server (or a
// hostile one) could: a status, a redirect, a body that drips a byte at a time, one far past
// any cap, or an answer held back until the test lets it go.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace furrow::test {

class LoopbackServer {
 public:
  // Writes the response to the connection (`Send` helps); returns when done.
  using Handler = std::function<void(LoopbackServer& server, int socket)>;

  LoopbackServer();
  ~LoopbackServer();  // ends every handler (drips stop, held answers are dropped)
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Route(const std::string& path, Handler handler);
  std::string Url(const std::string& path) const;
  int port() const { return port_; }
  // How many requests reached `path`.
  int hits(const std::string& path) const;

  // Canned answers.
  static Handler Reply(int status, std::string body, std::string type = "text/plain");
  static Handler Redirect(std::string location);
  // Headers promising `length` bytes, then one byte every `every_ms` until the client goes.
  static Handler Drip(size_t length, int every_ms);
  // A chunked body of `bytes` (no length given up front).
  static Handler Chunked(size_t bytes);
  // Answers 200 with `body` only once Release() is called.
  static Handler Held(std::string body, std::string type = "text/plain");
  void Release();

  // Sends all of `data`; false once the client has gone (or the server is stopping).
  bool Send(int socket, const std::string& data);
  bool stopping() const { return stop_; }

 private:
  void Accept();
  void Serve(int socket);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
  std::map<std::string, Handler> routes_;
  std::map<std::string, int> hits_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace furrow::test
