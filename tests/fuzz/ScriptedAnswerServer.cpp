/*
 * Plays back canned answers over loopback TCP, one connection at a time, on a background thread.
 * Script swaps the list while Answer takes the next entry, so both lock the mutex that guards the
 * list and its index. The destructor stops the accept loop and joins the thread before the socket
 * is closed.
 */
#include "tests/fuzz/ScriptedAnswerServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vaultmire::fuzz {
namespace {

constexpr std::size_t kMaxRequestHead = 64 * 1024;

// Until the blank line that ends a request's head, or the peer stops sending.
void ReadRequestHead(int connection) {
  std::string head;
  char buffer[4096];
  // The whole head is searched after each read, so a blank line split between two reads is still
  // found. The cap is tested before reading, so head can end at up to 65535 + 4096 = 69631 bytes.
  while (head.size() < kMaxRequestHead && head.find("\r\n\r\n") == std::string::npos) {
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    head.append(buffer, std::size_t(got));
  }
}

void SendAll(int connection, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    // MSG_NOSIGNAL turns a peer that has gone away into an error return instead of a SIGPIPE that
    // would end the process.
    const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += std::size_t(n);
  }
}

}  // namespace

ScriptedAnswerServer::ScriptedAnswerServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so the system picks a free one and getsockname reads it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  // Started last, because Serve uses listener_ at once.
  thread_ = std::thread([this] { Serve(); });
}

ScriptedAnswerServer::~ScriptedAnswerServer() {
  // Set before the shutdown, so the loop finds it when accept fails.
  stopping_ = true;
  shutdown(listener_, SHUT_RDWR);  // ends the blocked accept
  thread_.join();
  close(listener_);
}

void ScriptedAnswerServer::Script(std::vector<std::string> answers) {
  std::lock_guard lock(mutex_);
  answers_ = std::move(answers);
  next_ = 0;
}

void ScriptedAnswerServer::Serve() {
  while (!stopping_) {
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void ScriptedAnswerServer::Answer(int connection) {
  // A client that never finishes its request must not hold the loop.
  timeval patience{1, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  ReadRequestHead(connection);
  std::string answer;
  {
    std::lock_guard lock(mutex_);
    if (next_ >= answers_.size()) return;
    // Copied under the lock, so a slow send does not block Script.
    answer = answers_[next_++];
  }
  SendAll(connection, answer);
  shutdown(connection, SHUT_WR);
}

}  // namespace vaultmire::fuzz
