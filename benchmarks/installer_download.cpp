#include "Updater/Download.h"
#include "support/Measure.h"
#include "support/Testing.h"
#include "support/server/UpdateServer.h"

#include <sys/resource.h>

using namespace support;

namespace {

/// Targets: at most 1.5, in at most 80 MiB.
void download1GiBAgainstCurl(benchmark::State &state)
{
    UpdateServer server;
    server.serve("setup", {{randomBytes(1 << 20), 200, {}, false, 1024}});
    const QString url = server.url() + "/setup";
    compare(
        state,
        [&] {
            ASSERT_EQ(updater::downloadInstaller(url, "ours", [](int) {}),
                      updater::InstallerResult::Stored);
        },
        [&] {
            runTool("curl", {"--silent", "--fail", "--output", "curls", url});
            runTool("sync", {"curls"});
        });

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak MiB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(download1GiBAgainstCurl)->Apply(aFewRounds);

} // namespace
