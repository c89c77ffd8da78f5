#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace furrow::test {

namespace {

std::string StatusLine(int status) {
  // A code not listed still gets a well-formed line: 500 gives "HTTP/1.1 500 Status".
  const char* reason = status == 200 ? "OK" : status == 302 ? "Found" : status == 404 ? "Not Found" : "Status";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
}

}  // namespace

LoopbackServer::LoopbackServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, so parallel runs don't collide; getsockname() below
  // reads back the choice for Url().
  addr.sin_port = 0;
  bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(listener_, 16);
  socklen_t len = sizeof addr;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because the new thread polls listener_ at once.
  acceptor_ = std::thread([this] { Accept(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  released_cv_.notify_all();
  // The acceptor is joined first: after that connections_ can't grow while the loop walks it, and
  // nobody polls the listener when it is closed.
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  close(listener_);
}

void LoopbackServer::Route(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[path] = std::move(handler);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::hits(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

void LoopbackServer::Accept() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 20 ms timeout bounds how long a quiet listener can delay noticing stop_.
    if (poll(&p, 1, 20) <= 0) continue;
    const int s = accept(listener_, nullptr, nullptr);
    if (s < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.emplace_back([this, s] { Serve(s); });
  }
}

void LoopbackServer::Serve(int socket) {
  std::string request;
  char buffer[1024];
  // The head may arrive in pieces, so reading goes on until its blank line, 16384 bytes, a closed
  // connection or a stop. No handler is passed the request itself.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 && !stop_) {
    pollfd p{socket, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // For "GET /a HTTP/1.1" start is 4 and end is 6, giving "/a". With no space at all, npos + 1
  // wraps to 0 and the path is empty.
  const size_t start = request.find(' ') + 1, end = request.find(' ', start);
  const std::string path = start > 0 && end != std::string::npos ? request.substr(start, end - start) : "";
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++hits_[path];
    // The handler is copied out and run after the lock is dropped: Held() takes the same mutex,
    // and a slow reply would otherwise block other requests.
    if (auto it = routes_.find(path); it != routes_.end()) handler = it->second;
  }
  if (handler) handler(*this, socket);
  else Send(socket, StatusLine(404) + "Content-Length: 0\r\nConnection: close\r\n\r\n");
  shutdown(socket, SHUT_RDWR);
  close(socket);
}

bool LoopbackServer::Send(int socket, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    if (stop_) return false;
    // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung
    // up into an error return instead of a SIGPIPE that would end the process.
    const ssize_t n = send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

LoopbackServer::Handler LoopbackServer::Reply(int status, std::string body, std::string type) {
  return [status, body, type](LoopbackServer& server, int s) {
    server.Send(s, StatusLine(status) + "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n\r\n" + body);
  };
}

LoopbackServer::Handler LoopbackServer::Redirect(std::string location) {
  return [location](LoopbackServer& server, int s) {
    server.Send(s, StatusLine(302) + "Location: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  };
}

// Announces the full length, then sends one byte per pause: 100 bytes at 50 ms take at least 5
// seconds.
LoopbackServer::Handler LoopbackServer::Drip(size_t length, int every_ms) {
  return [length, every_ms](LoopbackServer& server, int s) {
    if (!server.Send(s, StatusLine(200) + "Content-Length: " + std::to_string(length) + "\r\n\r\n")) return;
    for (size_t i = 0; i < length && !server.stopping(); ++i) {
      if (!server.Send(s, "h")) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(every_ms));
    }
  };
}

LoopbackServer::Handler LoopbackServer::Chunked(size_t bytes) {
  return [bytes](LoopbackServer& server, int s) {
    if (!server.Send(s, StatusLine(200) + "Transfer-Encoding: chunked\r\n\r\n")) return;
    const std::string chunk(16384, 'x');
    char size_line[32];
    // Chunk sizes are written in hex, so 16384 goes out as "4000".
    snprintf(size_line, sizeof size_line, "%zx\r\n", chunk.size());
    // Only whole chunks are sent, so the total rounds up: 20000 bytes become two chunks, 32768
    // bytes.
    for (size_t sent = 0; sent < bytes; sent += chunk.size())
      if (!server.Send(s, size_line + chunk + "\r\n")) return;
    server.Send(s, "0\r\n\r\n");
  };
}

LoopbackServer::Handler LoopbackServer::Held(std::string body, std::string type) {
  Handler reply = Reply(200, std::move(body), std::move(type));
  return [reply](LoopbackServer& server, int s) {
    {
      std::unique_lock<std::mutex> lock(server.mutex_);
      // The predicate is tested before sleeping, so a request that comes after Release() is
      // answered without waiting.
      server.released_cv_.wait(lock, [&] { return server.released_ || server.stop_.load(); });
    }
    if (!server.stop_) reply(server, s);
  };
}

void LoopbackServer::Release() {
  {
    // Changed under the mutex so that a waiter can't test the flag, miss the notify and then
    // sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
  }
  released_cv_.notify_all();
}

}  // namespace furrow::test
