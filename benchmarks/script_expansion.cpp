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

/// A line that uses `count` macros once each. Names and values have one width, so that ten times
/// the macros are ten times the text.
std::function<void()> manyMacrosOf(int count)
{
    QByteArray script;
    QByteArrayList uses;
    QStringList values;
    for (int macro = 0; macro < count; ++macro) {
        const QByteArray value = QByteArray::number(macro).rightJustified(5, '0');
        script += "#define M" + value + ' ' + value + '\n';
        uses << 'M' + value;
        values << value;
    }
    const QString path =
        writeFile(QString::number(count) + "-macros.ats", script + "X " + uses.join(' ') + '\n');
    const QString expected = values.join(' ');
    return [=] { ASSERT_EQ(getParsedInstructionList(path).value().front().parameters, expected); };
}

/// Target: at most 12. Far more macros measure how the table of their definitions leaves the cache.
void expandMacros3000Against300(benchmark::State &state)
{
    compare(state, manyMacrosOf(3'000), manyMacrosOf(300));
}
BENCHMARK(expandMacros3000Against300)->Apply(aFewRounds);

/// A line of `count` uses of two macros that rename each other, so that each use of one turns all
/// of the line into the other.
std::function<void()> renamesOf(int count)
{
    const QString path =
        writeFile(QString::number(count) + "-renames.ats",
                  "#define A B\n#define B A\nX " + QByteArray("A B ").repeated(count / 2));
    const QString expected = QString("A ").repeated(count).chopped(1);
    return [=] { ASSERT_EQ(getParsedInstructionList(path).value().front().parameters, expected); };
}

/// Target: at most 12.
void expandRenames30000Against3000(benchmark::State &state)
{
    compare(state, renamesOf(30'000), renamesOf(3'000));
}
BENCHMARK(expandRenames30000Against3000)->Apply(aFewRounds);

/// A million passes of a loop that meets, on each, an inner loop that never runs, whose variable
/// has `length` characters.
std::function<void()> idleInnerLoopsOf(int length)
{
    const QString path = writeFile(QString::number(length) + "-idle.ats",
                                   "LOOP i,1,1000000,1\nLOOP " + QByteArray(length, 'v')
                                       + ",1,0,1\nEND_LOOP\nEND_LOOP\n");
    return [=] { ASSERT_TRUE(getParsedInstructionList(path).value().empty()); };
}

/// Target: at most 1.5.
void idleLoopsOfLongHeadersAgainstShortOnes(benchmark::State &state)
{
    compare(state, idleInnerLoopsOf(10'000), idleInnerLoopsOf(1));
}
BENCHMARK(idleLoopsOfLongHeadersAgainstShortOnes)->Apply(aFewRounds);

} // namespace
