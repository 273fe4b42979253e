#include "support/Measure.h"
#include "support/Testing.h"
#include "vq_ae_pkg_tolbe/cbytrel/hex386v.h"

using namespace support;

namespace {

constexpr int mebibyte = 1 << 20;

QString writeHexFile(int size)
{
    return writeFile(QString::number(size) + ".hex",
                     hex386v::binDataToHex386FormatStr(randomBytes(size), 0x08000000));
}

void read(const QString &path)
{
    ASSERT_TRUE(hex386v::hex386file_prase(path));
}

/// Target: at most 0.33.
void readHexAgainstObjcopy(benchmark::State &state)
{
    const QString path = writeHexFile(16 * mebibyte);
    compare(
        state, [&] { read(path); },
        [&] {
            runTool("objcopy", {"-I", "ihex", "-O", "binary", path, "image.bin"});
        });
}
BENCHMARK(readHexAgainstObjcopy)->Apply(aFewRounds);

/// A linear reader gives about 4.
void read16MiBAgainst4MiB(benchmark::State &state)
{
    const QString large = writeHexFile(16 * mebibyte);
    const QString small = writeHexFile(4 * mebibyte);
    compare(
        state, [&] { read(large); }, [&] { read(small); });
}
BENCHMARK(read16MiBAgainst4MiB)->Apply(aFewRounds);

} // namespace
