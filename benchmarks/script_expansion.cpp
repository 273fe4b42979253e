#include "platform/Format.h"
#include "support/Measure.h"
#include "support/Testing.h"
#include "vq_ae_pkg_tolbe/vAutoScript/vAutoScript.h"

using namespace support;

namespace {

/// Expands three nested loops into that many instructions.
std::function<void()> expansionOf(size_t count)
{
    const QString script =
        platform::format("LOOP i,1,{},1\nLOOP j,0,4,1\nLOOP k,0,1,1\n"
                         "WRITE_REG 0x10+i, j*2+k\nEND_LOOP\nEND_LOOP\nEND_LOOP\n",
                         count / 10);
    const QString path = writeFile(QString::number(count) + ".ats", script.toUtf8());
    return [=] { ASSERT_EQ(getParsedInstructionList(path).value().size(), count); };
}

/// Target: at most 12.
void expand100000Against10000(benchmark::State &state)
{
    compare(state, expansionOf(100'000), expansionOf(10'000));
}
BENCHMARK(expand100000Against10000)->Apply(aFewRounds);

/// Ten passes over one line that macros grow to `identifiers` uses of the loop variable.
std::function<void()> longLinesOf(int identifiers)
{
    const QString script = platform::format(
        "#define A B B B B B B B B B\n#define B {}\nLOOP i,10,19,1\nX A B\nEND_LOOP\n",
        QString("i ").repeated(identifiers / 10).chopped(1));
    const QString path = writeFile(QString::number(identifiers) + "-long.ats", script.toUtf8());
    return [=] {
        const auto instructions = getParsedInstructionList(path).value();
        ASSERT_EQ(instructions.size(), 10U);
        ASSERT_EQ(instructions.back().parameters.size(), 3 * identifiers - 1);
    };
}

/// Target: at most 12.
void expandLines300000Against30000(benchmark::State &state)
{
    compare(state, longLinesOf(300'000), longLinesOf(30'000));
}
BENCHMARK(expandLines300000Against30000)->Apply(aFewRounds);

} // namespace
