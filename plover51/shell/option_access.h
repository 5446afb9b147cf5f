#pragma once
// Reading and changing the keys of an option string the way the build and
// the project options do: a key the string lacks is taken from a defaults
// string when one is given; a longer string than a reader's buffer holds is
// cut as such a reader would cut it.

#include <optional>
#include <string>

namespace plover51 {

// True when a value was found, in the string or else in the defaults.
bool GetStrOption(const std::string &options, const char *key, std::string &value,
                  const std::string *defaults = nullptr);
bool GetIntOption(const std::string &options, const char *key, int &value, const std::string *defaults = nullptr);
bool GetHexOption(const std::string &options, const char *key, int &value, const std::string *defaults = nullptr);

// -1 for an empty string, else nonzero when the key was changed or added.
int SetStrOption(std::string &options, const char *key, const std::string &value);
int SetIntOption(std::string &options, const char *key, int value);

// The folder with one '/' at its end (none added to an empty one).
std::string WithTrailingSeparator(std::string folder);

}  // namespace plover51
