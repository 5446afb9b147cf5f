#pragma once
// The IDE's own exception: a failed build and download on the way into
// DEBUG mode, a list view that cannot be updated, a failed collection file.
// It carries no message; each is caught where the operation began.

#include <exception>

namespace plover51 {

struct CPloverException : std::exception {
    int code = 0;
    int detail = 0;
    const char *what() const noexcept override { return "Plover operation failed"; }
};

}  // namespace plover51
