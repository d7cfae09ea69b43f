#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The Android activity the game runs in, as far as the game asks things of it.
class Activity {
public:
    virtual ~Activity() = default;
    // The Android answer: 0 granted, -1 denied. May throw JavaException.
    virtual int CheckSelfPermission(std::string_view permission) = 0;
    // Asks the player for the permissions; the answer is not awaited. May throw JavaException.
    virtual void RequestPermissions(const std::vector<std::string>& permissions, int requestCode) = 0;
};

// A handle to the activity, passed along to bridge calls that take one.
using ActivityRef = std::shared_ptr<Activity>;

} // namespace zv
