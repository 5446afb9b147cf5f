/*
 * Looks keys up in an option string, then in a defaults string, and changes them in place. The
 * three getters share one template and differ in the property function they pass; a nonzero result
 * from it means the key was found. Only reading cuts the string to the buffer length; the setters
 * pass on the whole string.
 */
#include "plover51/shell/option_access.h"

#include "interfaces/optboxutil/property_string.h"

#include <string_view>

namespace plover51 {

namespace {

// What a reader with a 4096-byte buffer sees of the string.
std::string_view readable(const std::string &options)
{
    return std::string_view(options).substr(0, MaxPropertyStringLength);
}

// The defaults are asked both when options is empty and when it lacks the key. Without defaults
// the result is then false.
template <typename Value, typename Get>
bool getOption(const std::string &options, const char *key, Value &value, const std::string *defaults, Get get)
{
    if (!options.empty() && get(readable(options), key, &value) != 0)
        return true;
    return defaults != nullptr && get(readable(*defaults), key, &value) != 0;
}

}  // namespace

bool GetStrOption(const std::string &options, const char *key, std::string &value, const std::string *defaults)
{
    return getOption(options, key, value, defaults,
                     [](std::string_view text, const char *k, std::string *v) { return _GetStrProperty(text, k, v); });
}

bool GetIntOption(const std::string &options, const char *key, int &value, const std::string *defaults)
{
    return getOption(options, key, value, defaults,
                     [](std::string_view text, const char *k, int *v) { return _GetIntProperty(text, k, v); });
}

bool GetHexOption(const std::string &options, const char *key, int &value, const std::string *defaults)
{
    return getOption(options, key, value, defaults,
                     [](std::string_view text, const char *k, int *v) { return _GetHexProperty(text, k, v); });
}

// An empty string is refused with -1 rather than started with this one key.
int SetStrOption(std::string &options, const char *key, const std::string &value)
{
    return options.empty() ? -1 : _ModifyStrProperty(options, key, value);
}

int SetIntOption(std::string &options, const char *key, int value)
{
    return options.empty() ? -1 : _ModifyIntProperty(options, key, value);
}

// Takes the folder by value and changes that copy: /w becomes /w/, while a folder ending in a
// slash or backslash stays as it is.
std::string WithTrailingSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

}  // namespace plover51
