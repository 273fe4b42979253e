#include "Ribbex/Converter.h"
#include "support/Measure.h"
#include "support/Testing.h"
#include "vq_ae_pkg_tolbe/cbytrel/hex386v.h"

#include <sys/resource.h>

using namespace support;

namespace {

/// The most memory that this process has held, making the input included.
double peakMebibytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

/// Our three outputs against the two of the usual tools. Targets: at most 0.6, and 300 MiB.
void convert16MiBAgainstObjcopyAndXxd(benchmark::State &state)
{
    const QString path =
        writeFile("app.hex", hex386v::binDataToHex386FormatStr(randomBytes(16 << 20), 0x08000000));
    compare(
        state, [&] { ASSERT_TRUE(ribbex::Converter().convert(path, {})); },
        [&] {
            runTool("objcopy", {"-I", "ihex", "-O", "binary", path, "image.bin"});
            runTool("xxd", {"-i", "image.bin", "image.c"});
        });
    state.counters["peak_MiB"] = peakMebibytes();
}
BENCHMARK(convert16MiBAgainstObjcopyAndXxd)->Apply(aFewRounds);

} // namespace
