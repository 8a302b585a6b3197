#pragma once
// ScriptedAnswerServer: a listener on 127.0.0.1 that hands each connection, in order, the next of a
// list of raw answers (status line, headers, body, exactly as given) once the request's head has
// arrived, then closes it. With the web client's proxy pointed here, every request it makes, redirects
// to any host included, lands on this loop and nothing leaves the machine.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vaultmire::fuzz {

class ScriptedAnswerServer {
 public:
  ScriptedAnswerServer();
  ~ScriptedAnswerServer();
  ScriptedAnswerServer(const ScriptedAnswerServer&) = delete;
  ScriptedAnswerServer& operator=(const ScriptedAnswerServer&) = delete;

  int port() const { return port_; }
  // The answers for the connections from now on; a connection past the last gets none (closed at once).
  void Script(std::vector<std::string> answers);

 private:
  void Serve();
  void Answer(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
  std::thread thread_;
};

}  // namespace vaultmire::fuzz
