// A VISA library whose resources are the blank-separated names in STAND_IN_VISA_RESOURCES. Without
// that variable its resource manager fails.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr uint32_t managerHandle = 7;
constexpr uint32_t searchHandle = 8;
constexpr int32_t failure = -1;
constexpr int32_t warning = 1;

std::deque<std::string> remaining;
int openHandles = 0;

const char *resources()
{
    return std::getenv("STAND_IN_VISA_RESOURCES");
}

} // namespace

extern "C" {

int32_t viOpenDefaultRM(uint32_t *manager)
{
    if (!resources())
        return failure;
    *manager = managerHandle;
    ++openHandles;
    return warning;
}

int32_t viFindNext(uint32_t search, char *name)
{
    if (search != searchHandle || remaining.empty())
        return failure;
    std::snprintf(name, 256, "%s", remaining.front().c_str());
    remaining.pop_front();
    return 0;
}

int32_t viFindRsrc(uint32_t manager, const char *, uint32_t *search, uint32_t *count, char *name)
{
    std::istringstream names(resources());
    remaining.assign(std::istream_iterator<std::string>(names), {});
    if (manager != managerHandle || remaining.empty())
        return failure;
    *search = searchHandle;
    *count = remaining.size();
    ++openHandles;
    return viFindNext(searchHandle, name);
}

int32_t viClose(uint32_t handle)
{
    if (handle != managerHandle && handle != searchHandle)
        return failure;
    --openHandles;
    return 0;
}

int standInOpenHandles()
{
    return openHandles;
}
}
