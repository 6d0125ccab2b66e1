#pragma once
// The routines of the dialog library the gallery can call, by name: each
// takes the gallery's further arguments as its parameters and gives its
// result as text.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace galerija {

using Args = std::vector<std::string>;

struct Routine {
  std::string usage;  // the parameters, for the list of routines
  std::function<std::string(const Args&)> call;
};

// Names compare without regard to case.
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const;
};
using Routines = std::map<std::string, Routine, NoCase>;

// Every routine the gallery offers; a later library adds its own here.
const Routines& routines();

}  // namespace galerija
