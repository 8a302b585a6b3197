#pragma once
// Runs one of the built programs through the shell and collects its exit status and output.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace apptest {

struct RunResult {
  int status = -1;
  std::string output;  // standard output and error together
};

// Arguments are fixed strings from the tests, so a shell line is safe here.
inline RunResult Launch(const std::string& program, const std::string& args) {
  RunResult run;
  const std::string command = program + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

}  // namespace apptest
