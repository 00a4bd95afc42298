/*
 * Runs a Python child process that serves a directory, and builds URLs from the port number it
 * prints first.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/harness/scratch_directory.h"

namespace orlax::test {

// A web server on 127.0.0.1 for the files of a directory. http_server.py lists its paths.
class HttpServer {
 public:
  explicit HttpServer(const ScratchDirectory& files) {
    setenv("no_proxy", "*", 1);
    const std::string command =
        "exec python3 '" HARNESS_DIRECTORY "/http_server.py' '" + files.path("") + "'";
    pipe_.reset(popen(command.c_str(), "r"));
    // Blocks until the child prints a number or closes its output; if this throws, pipe_ still
    // closes the stream.
    if (!pipe_ || std::fscanf(pipe_.get(), "%d", &port_) != 1) {
      throw std::runtime_error("the web server did not start");
    }
  }

  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

 private:
  struct Stop {
    // Also waits for the child to exit, so destroying the server can block.
    void operator()(FILE* pipe) const { pclose(pipe); }
  };

  std::unique_ptr<FILE, Stop> pipe_;
  int port_ = 0;
};

}  // namespace orlax::test
