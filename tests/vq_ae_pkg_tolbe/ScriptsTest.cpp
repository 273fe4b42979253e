#include "support/Testing.h"
#include "vq_ae_pkg_tolbe/RegExp/VRegExp.h"
#include "vq_ae_pkg_tolbe/vAutoScript/vAutoScript.h"
#include "vq_ae_pkg_tolbe/vMathExpressionParser/vMathExpressionParser.h"

#include <QHash>
#include <QRegularExpression>

#include <random>

using namespace support;

namespace {

/// The instructions, with a semicolon between them as between the script's lines.
QString expanded(QByteArray script)
{
    QString error;
    const auto instructions =
        getParsedInstructionList(writeFile("test.ats", script.replace(';', '\n')), &error);
    if (!instructions)
        return "error: " + error;
    QStringList lines;
    for (const auto &[name, parameters] : *instructions)
        lines << (parameters.isEmpty() ? name : name + ' ' + parameters);
    return lines.join(';');
}

/// The macros applied to one text as they read word for word, with a pass over the whole text for
/// each listed identifier: for a second opinion on short texts.
std::optional<QString> withMacros(QString text, const QHash<QString, QString> &macros)
{
    static const QRegularExpression identifier("([a-zA-Z_]{1}[0-9a-zA-Z_]+)|([a-zA-Z]{1})");
    QStringList listed;
    for (auto matches = identifier.globalMatch(text); matches.hasNext();)
        listed << matches.next().captured();
    for (const QString &name : listed) {
        if (!macros.contains(name))
            continue;
        text = VRegExp::replaceSpecStringInmatchs(identifier.pattern(), macros[name], name, text);
        if (text.size() > 1'000'000)
            return std::nullopt;
    }
    return text;
}

/// Random scripts of names, digits and punctuation that no later step of the preprocessor touches.
class RandomScripts
{
public:
    QByteArray name()
    {
        static const char *const names[] = {"A", "B", "C", "ab", "x1", "_q", "A_2", "i"};
        return names[pick(0, 7)];
    }

    QByteArray word(int mostParts)
    {
        static const char *const others[] = {"0", "2", "10", "0x", "_", "[", "]", ".",
                                             ",", ":", "(",  ")",  "!", "?", "&", "$"};
        QByteArray word;
        for (int part = pick(1, mostParts); part > 0; --part)
            word += pick(0, 1) == 0 ? name() : QByteArray(others[pick(0, 15)]);
        return word;
    }

    QByteArray words(int least, int most, int mostParts)
    {
        QByteArrayList words;
        for (int count = pick(least, most); count > 0; --count)
            words << word(mostParts);
        return words.join(' ');
    }

    /// Single names make renames and swaps; values may hold their own names.
    QByteArray value()
    {
        const int kind = pick(0, 9);
        return kind < 3 ? name() : kind == 3 ? QByteArray() : words(1, 3, 2);
    }

    int pick(int least, int most) { return std::uniform_int_distribution(least, most)(m_random); }

private:
    std::mt19937 m_random{15};
};

} // namespace

TEST(Expressions, GiveValuesOfTheRightKind)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1 2", "12"},
        {"0x1F+1", "32"},
        {"-0x5.5*(-2-1)", "15.9375"},
        {"0x1.0x5+0", "1.5"},
        {"0X1.8+0x10", "17.5"},
        {"8-2-1+2*3", "11"},
        {"6/3", "2.0"},
        {"1/100000", "1e-05"},
        {"10000000000000000/1", "1e+16"},
        {"-7%3", "2"},
        {"7%(-3)", "-2"},
        {"-7.5%2", "0.5"},
        {"0||5", "5"},
        {"2&&3", "3"},
        {"1||0&&0", "1"},
        {"8+2-7>=1&&2>3", "False"},
        {"1<2<3", "True"},
        {"(1==1.0)+(1!=2)", "2"},
        {"-(1+2)+10", "7"},
        {"2*(-(-(3)))", "6"},
        {"9007199254740993>9007199254740992.0", "True"},
        {"-9223372036854775808%(-1)", "0"},
    };
    for (const auto &[expression, value] : cases) {
        const auto result = calcExpression(expression);
        EXPECT_EQ(int(result.code), 1) << expression;
        EXPECT_EQ(vMathExpressionParser::toText(result.value), value) << expression;
    }
    const QString deep = QString("-(").repeated(200'001) + '1' + QString(200'001, ')');
    EXPECT_EQ(vMathExpressionParser::toText(calcExpression(deep).value), "-1");
}

TEST(Expressions, FailWithACodeAndItsMessage)
{
    const std::pair<const char *, int> cases[] = {
        {"1+", -1},
        {"2*-3", -1},
        {"2(3)", -2},
        {"()", -2},
        {"(1", -3},
        {"1)", -3},
        {"1.5.2", -4},
        {"1\t2", -4},
        {"0x", -4},
        {"1.", -4},
        {"0x0.0001", -4},
        {"*2", -5},
        {"--1", -5},
        {" \t", -6},
        {"1/0", -7},
        {"1%0.0", -7},
        {"9223372036854775807+1", -8},
        {"4294967296*4294967296", -8},
        {"-(-9223372036854775808)", -8},
        {"0x10000000000000000", -8},
        {"9223372036854775808", -8},
    };
    for (const auto &row : cases) {
        const QString printed = printedBy(
            [&] { EXPECT_EQ(int(calcExpression(row.first).code), row.second) << row.first; });
        EXPECT_TRUE(printed.startsWith("[ err ] vMathExpressionParser: "));
        EXPECT_THAT(printed, HasText(QString("(err_code: %1)!.\n").arg(row.second)));
    }
}

TEST(Scripts, AreFlattened)
{
    const std::pair<const char *, const char *> cases[] = {
        {" // demo\r\nrun\t1,  a // why\rstop;", "run 1, a;stop"},
        {"GO N, NUM;#define N 1;#define N 0x10 + 1;#define GO SET", "SET 17, NUM"},
        {"X A B;Y B A;#define A B B;#define B 1", "X 1 1 1;Y 1 B B"},
        {"X A A;#define A [A]", "X [[A]] [[A]]"},
        {"#define N 2;LOOP i,0,N,1;W 0x10+i, i*2;END_LOOP;IF N>1;BIG;END_IF",
         "W 16,0;W 17,2;W 18,4;BIG"},
        {"loop i, 3, 0, -2;i i;end_loop;A i", "i 3;i 1;A i"},
        {"LOOP i,0,3,-1;A;END_LOOP;LOOP i,5,5,-1;B i;END_LOOP", "B 5"},
        {"LOOP i,9,10,1;LOOP j,i,10,1;A i,j,ij;END_LOOP;END_LOOP", "A 9,9,ij;A 9,10,ij;A 10,10,ij"},
        {"LOOP i,1,2,1;LOOP i,7,8,1;A i;END_LOOP;END_LOOP", "A 1;A 1;A 2;A 2"},
        {"LOOP ab,1,2,1;LOOP a b,7,8,1;A ab;END_LOOP;B ab;END_LOOP", "A 1;A 1;B 1;A 2;A 2;B 2"},
        {"LOOP i,9223372036854775806,9223372036854775807,1;A;END_LOOP", "A;A"},
        {"LOOP i,1,2,1;A i;END_LOOP;LOOP j,1,2,1;B j", "ERR_LOOP  ;A 1;A 2;LOOP j,1,2,1;B j"},
        {"A 1+1;OPEN file-name", "A 1+1;OPEN file-name"},
        {"IF 2.5;A;IF 1>2;B;IF junk;C;END_IF;END_IF;D;END_IF;IF 0;E;END_IF;if 0", "A;D;if 0"},
    };
    for (const auto &[script, instructions] : cases)
        EXPECT_EQ(expanded(script), instructions) << script;

    // Only whole identifiers count towards the longest line that macros may make.
    const QByteArray names = QByteArray("NUM ").repeated(10'000).chopped(1);
    const QByteArray value(100, '1');
    EXPECT_EQ(expanded("#define N " + value + ";X N " + names), "X " + value + ' ' + names);
    // A name that takes another's place counts too.
    const QByteArray longName(100, 'B');
    const QByteArray uses = QByteArray("A ").repeated(9901);
    EXPECT_EQ(expanded("#define A " + longName + ";X " + uses).size(), 2 + 1'000'000);
    EXPECT_TRUE(expanded("#define A " + longName + ";X " + uses + 'A').startsWith("error: "));
}

TEST(Scripts, ApplyMacrosToEachTextAsItStandsAfterTheLastOne)
{
    RandomScripts random;
    int refused = 0;
    for (int round = 0; round < 1000; ++round) {
        QByteArray script;
        QHash<QString, QString> macros;
        for (int count = random.pick(2, 7); count > 0; --count) {
            // Now and then a name that is no identifier, which no text can use.
            const QByteArray name =
                QByteArrayList{"2i", "_"}.value(random.pick(0, 9), random.name());
            const QByteArray value = random.value();
            macros[name] = value;
            script += "#define " + name + (value.isEmpty() ? "" : " " + value) + '\n';
        }
        std::vector<std::pair<QByteArray, QByteArray>> lines;
        for (int count = 10; count > 0; --count)
            lines.emplace_back(random.word(2), random.words(0, 5, 2));
        std::optional<QString> expected = "";
        for (const auto &[name, parameters] : lines) {
            script += name + (parameters.isEmpty() ? "" : " " + parameters) + '\n';
            const auto newName = withMacros(name, macros);
            const auto newParameters = withMacros(parameters, macros);
            if (expected && newName && newParameters)
                *expected += *newName + '|' + *newParameters + '\n';
            else
                expected.reset();
        }

        const auto instructions = getParsedInstructionList(writeFile("random.ats", script));
        ASSERT_EQ(instructions.has_value(), expected.has_value()) << script.toStdString();
        if (!instructions) {
            ++refused;
            continue;
        }
        QString got;
        for (const auto &[name, parameters] : *instructions)
            got += name + '|' + parameters + '\n';
        ASSERT_EQ(got, *expected) << script.toStdString();
    }
    EXPECT_LT(refused, 40); // The texts rarely grow too long, or little is compared.
}

TEST(Scripts, WrongConditionsLeaveNothingToRun)
{
    const std::pair<const char *, const char *> cases[] = {
        {"A;IF 1;IF junk;END_IF;END_IF", "IF语句中出现非法条件(不是True、False或数字)!"},
        {"A;END_IF", "END_IF之前没有对应的IF开始!"},
        {"A;IF 1", "有未闭合的IF语句!"},
    };
    for (const auto &row : cases) {
        EXPECT_EQ(printedBy([&] { EXPECT_EQ(expanded(row.first), ""); }),
                  QString(row.second) + "\n条件判断处理发生错误!\n");
    }
}

TEST(Scripts, FaultyLoopsAndFilesAreErrors)
{
    EXPECT_FALSE(getParsedInstructionList("missing.ats"));
    for (const char *script :
         {"A \xD6\xD0", "LOOP i,0,1;END_LOOP", "LOOP i,0,1.5,1;END_LOOP", "LOOP i,0,1,0;END_LOOP",
          "A;END_LOOP", "#define A A A A A A A A A;B A A A A A A A A A A A A"})
        EXPECT_TRUE(expanded(script).startsWith("error: ")) << script;

    // A refusal names the limit that stopped the script.
    // Each grows tenfold, so that a line of all five writes 222,221 characters.
    const QByteArray tenfold = "#define A B B B B B B B B B B;#define B C C C C C C C C C C;"
                               "#define C D D D D D D D D D D;#define D E E E E E E E E E E;"
                               "#define E x x x x x x x x x x;";
    const std::pair<QByteArray, const char *> limits[] = {
        {"LOOP i,0,1000003,1;A;END_LOOP", "error: The loops expand past 1,000,000 instructions"},
        {"LOOP i,0,9223372036854775807,1;END_LOOP",
         "error: The loops take more than 20,000,000 steps"},
        {"LOOP i,1,999999,1;X " + QByteArray(" i").repeated(100) + ";END_LOOP",
         "error: The loops expand past 10,000,000 characters"},
        {tenfold + QByteArray("X A B C D E;").repeated(60),
         "error: The macros expand the script past 10,000,000 characters"},
    };
    for (const auto &[script, refusal] : limits)
        EXPECT_EQ(expanded(script), refusal) << script.left(60).data();
    // The bounds count only what the macros and loops add, not the script's own lines.
    const QByteArray longScript = QByteArray("WRITE_REG 16,0;").repeated(800'000);
    for (const QByteArray &adding :
         {QByteArray("#define UNUSED 1;"), QByteArray("LOOP i,1,1,1;END_LOOP;")}) {
        QByteArray script = adding + longScript;
        const auto instructions =
            getParsedInstructionList(writeFile("long.ats", script.replace(';', '\n')));
        ASSERT_TRUE(instructions) << adding.data();
        EXPECT_EQ(instructions->size(), 800'000U) << adding.data();
    }
    // A header that names a new variable on every pass keeps every name.
    EXPECT_EQ(
        expanded("LOOP i,1,30000,1;LOOP " + QByteArray(1000, 'v') + " i,1,1,1;END_LOOP;END_LOOP"),
        QString("error: The loops take more than 20,000,000 steps"));
}

TEST(Scripts, ReadALoopsHeaderAnewOnlyWhenAVariableInItChanges)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "Valgrind cannot watch a program built with AddressSanitizer";
#endif
    // An inner loop that never runs is met on every pass of the outer one; what the walk reads or
    // keeps for it must not grow with its header.
    const auto measured = [](const QByteArray &header, const char *figure) {
        writeFile("AutoTestDemo.ats", "LOOP i,1,5000,1\n" + header + "\nEND_LOOP\nEND_LOOP\n");
        EXPECT_EQ(runTool("valgrind", {"--tool=dhat", "--dhat-out-file=dhat.json",
                                       "--log-file=dhat.log", AUTO_SCRIPT_DEMO}),
                  "");
        const auto bytes = QRegularExpression(QString(figure) + R"(:\s+([\d,]+) bytes)")
                               .match(readFile("dhat.log"));
        EXPECT_TRUE(bytes.hasMatch());
        return bytes.captured(1).remove(',').toLongLong();
    };
    const QByteArray variable(10'000, 'v');
    const QByteArray uses = QByteArray("i,").repeated(5'000);
    const struct
    {
        QByteArray header;
        QByteArray shortHeader;
        const char *figure;
    } forms[] = {
        // The header is read a few times over, but only once: in UTF-8, in UTF-16, in search of
        // identifiers, split into fields. On every pass it would cost 5,000 times as much.
        {"LOOP " + variable + ",1,0,1", "LOOP v,1,0,1", "Reads"},
        // Read anew on every pass, since i has changed, but only as far as its four fields; the
        // identifiers of the rest are found once.
        {"LOOP v,i,0,1," + uses, "LOOP v,i,0,1,i", "Reads"},
        // A variable of a new name on every pass, which is kept for nothing when the loop never
        // runs.
        {"LOOP " + variable + " i,1,0,1", "LOOP v i,1,0,1", "At t-gmax"},
    };
    for (const auto &[header, shortHeader, figure] : forms) {
        EXPECT_LT(measured(header, figure) - measured(shortHeader, figure), 200 * header.size())
            << header.left(20).toStdString();
    }
}

TEST(Scripts, ExpandLongLinesInProportionToTheirLength)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "Valgrind cannot watch a program built with AddressSanitizer";
#endif
    std::pair<QByteArray, QByteArray> manyMacros = {"", "[X, "};
    QByteArrayList uses;
    for (int macro = 0; macro < 1000; ++macro) {
        const QByteArray number = QByteArray::number(macro);
        manyMacros.first += "#define M" + number + ' ' + number + '\n';
        uses << 'M' + number;
        manyMacros.second += number + (macro < 999 ? " " : "]");
    }
    manyMacros.first += "LOOP j,1,10,1\nX " + uses.join(' ') + "\nEND_LOOP\n";
    const struct
    {
        QByteArray script;
        QByteArray lastLine;
    } cases[] = {
        // The macros grow the line to 3,330 identifiers, which each of ten passes replaces.
        {"#define A B B B B B B B B B B\n#define B C C C C C C C C C C\n#define C "
             + QByteArray("i ").repeated(30) + "\nLOOP i,10,19,1\nX A B C\nEND_LOOP\n",
         "[X, " + QByteArray("19 ").repeated(3330).chopped(1) + ']'},
        // A line that uses one macro a thousand times.
        {"#define N 5\nLOOP j,1,50,1\nX " + QByteArray("N,").repeated(1000) + "N\nEND_LOOP\n",
         "[X, " + QByteArray("5,").repeated(1000) + "5]"},
        // A line that uses a thousand macros once each; their definitions are longer than the line,
        // and the loop prints it often enough to pay for reading them.
        {manyMacros.first, manyMacros.second},
        // Two macros that rename each other, each used five hundred times.
        {"#define A B\n#define B A\nX " + QByteArray("A B ").repeated(500) + '\n',
         "[X, " + QByteArray("A ").repeated(1000).chopped(1) + ']'},
    };
    for (const auto &[script, lastLine] : cases) {
        writeFile("AutoTestDemo.ats", script);
        const QByteArray printed = runTool("valgrind", {"--tool=dhat", "--dhat-out-file=dhat.json",
                                                        "--log-file=dhat.log", AUTO_SCRIPT_DEMO});
        EXPECT_TRUE(("\n" + printed).endsWith("\n" + lastLine + "\n"));

        const auto writes =
            QRegularExpression(R"(Writes:\s+([\d,]+) bytes)").match(readFile("dhat.log"));
        ASSERT_TRUE(writes.hasMatch());
        // A character printed is written a few times on its way: in UTF-16, into the list, in
        // UTF-8. Going over the whole line for each replacement writes it anew many times.
        EXPECT_LT(writes.captured(1).remove(',').toLongLong(), 150 * printed.size())
            << script.left(60).toStdString();
    }
}

TEST(Scripts, TheDemonstrationPrintsEachPair)
{
    writeFile("AutoTestDemo.ats", "SET_VOLT 2+3\n");
    EXPECT_EQ(runTool(AUTO_SCRIPT_DEMO, {}), "[SET_VOLT, 5]\n");
}
