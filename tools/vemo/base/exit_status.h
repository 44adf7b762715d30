// Exit statuses of vemo, and the usage error that a command raises after parsing.
#pragma once

#include <stdexcept>
#include <string>

namespace vemo {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // something could not be read, written or checked
constexpr int kExitUsage = 2;    // the command line is wrong

// A wrong argument found only when the command runs (an unknown language name, say). main
// prints "vemo: MESSAGE" and exits with kExitUsage.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace vemo
