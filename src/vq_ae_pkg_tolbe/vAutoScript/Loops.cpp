#include "vq_ae_pkg_tolbe/vAutoScript/Loops.h"

#include "platform/Failure.h"
#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/vAutoScript/Identifiers.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

using platform::falseBecause;

namespace vAutoScript {

namespace {

constexpr size_t mostInstructions = 1'000'000;

/// Loops that yield nothing must end, too.
constexpr size_t mostSteps = 20 * mostInstructions;

bool isKeyword(const Instruction &instruction, const char *keyword)
{
    return instruction.name.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool isLoopExist(const Instructions &script)
{
    return std::any_of(script.begin(), script.end(), [](const Instruction &instruction) {
        return isKeyword(instruction, "LOOP") || isKeyword(instruction, "END_LOOP");
    });
}

struct Loop
{
    QString variable;
    qint64 value = 0;
    qint64 end = 0;
    qint64 step = 0;
    size_t header = 0; ///< Its line.
    /// An outer loop of the same variable has replaced it in this body already.
    bool isShadowed = false;

    [[nodiscard]] bool isInRange() const { return step > 0 ? value <= end : value >= end; }
    bool advance() { return !__builtin_add_overflow(value, step, &value) && isInRange(); }
};

std::optional<Loop> parseHeader(QString text)
{
    const QStringList fields = text.remove(' ').split(',');
    const auto read = [&](int field, qint64 &number) {
        bool isWhole = false;
        number = fields.value(field).toLongLong(&isWhole);
        return isWhole;
    };
    Loop loop{fields.first()};
    if (read(1, loop.value) && read(2, loop.end) && read(3, loop.step) && loop.step != 0)
        return loop;
    return std::nullopt;
}

/// Walks the script as a machine would run it, and writes down each instruction that it meets.
class Unroller
{
public:
    Unroller(const Instructions &script, QString *error) : m_script(script), m_error(error) {}

    std::optional<Instructions> unroll()
    {
        if (!matchLoops())
            return std::nullopt;
        for (size_t line = 0, steps = 0; line < m_script.size(); ++line) {
            if (!visit(line))
                return std::nullopt;
            if (m_output.size() > mostInstructions || ++steps > mostSteps)
                return platform::nothingBecause(m_error,
                                                "The loops expand past 1,000,000 instructions");
        }
        return std::move(m_output);
    }

private:
    bool matchLoops()
    {
        std::vector<size_t> open;
        for (size_t line = 0; line < m_script.size(); ++line) {
            if (isKeyword(m_script[line], "LOOP")) {
                open.push_back(line);
            } else if (isKeyword(m_script[line], "END_LOOP")) {
                if (open.empty())
                    return falseBecause(m_error, "END_LOOP without a LOOP");
                m_endOf[open.back()] = line;
                open.pop_back();
            }
        }
        return true;
    }

    /// Moves `line` to the one after which the walk goes on.
    bool visit(size_t &line)
    {
        const Instruction &instruction = m_script[line];
        if (!m_open.empty() && line == m_endOf[m_open.back().header]) {
            repeatOrLeave(line);
            return true;
        }
        if (!m_hasStopped && isKeyword(instruction, "LOOP")) {
            if (m_endOf.contains(line))
                return enter(line);
            m_output.insert(m_output.begin(), {"ERR_LOOP", " "});
            m_hasStopped = true;
        }
        m_hasStopped |= instruction.name == QLatin1String("ERR_LOOP");
        m_output.push_back({instruction.name, dealInstructionsWithVar(line)});
        return true;
    }

    bool enter(size_t &line)
    {
        const QString header = dealInstructionsWithVar(line);
        auto loop = parseHeader(header);
        if (!loop)
            return falseBecause(m_error, platform::format("Bad loop header: LOOP {}", header));
        loop->header = line;
        if (loop->isInRange()) {
            // A header such as "a b" names the variable ab, which an outer loop may own.
            loop->isShadowed = m_variables.contains(loop->variable);
            if (!loop->isShadowed)
                m_variables[loop->variable] = loop->value;
            m_open.push_back(*loop);
        } else {
            line = m_endOf[line];
        }
        return true;
    }

    void repeatOrLeave(size_t &line)
    {
        if (Loop &loop = m_open.back(); loop.advance()) {
            if (!loop.isShadowed)
                m_variables[loop.variable] = loop.value;
            line = loop.header;
        } else {
            if (!loop.isShadowed)
                m_variables.remove(loop.variable);
            m_open.pop_back();
        }
    }

    /// The parameters of `line` with the open loops' variables replaced, in one pass, so that the
    /// time stays in proportion to the text even when a line holds many of them.
    [[nodiscard]] QString dealInstructionsWithVar(size_t line)
    {
        const QString &parameters = m_script[line].parameters;
        if (m_variables.isEmpty())
            return parameters;
        const std::vector<Span> &identifiers = identifiersOf(line);
        QString result;
        int copied = 0;
        for (const Span &identifier : identifiers) {
            const auto value = m_variables.constFind(
                QString::fromRawData(parameters.constData() + identifier.start, identifier.length));
            if (value == m_variables.constEnd())
                continue;
            if (copied == 0)
                result.reserve(parameters.size() + parameters.size() / 2);
            result.append(parameters.constData() + copied, identifier.start - copied);
            result.append(QString::number(*value));
            copied = identifier.start + identifier.length;
        }
        return copied == 0 ? parameters : result.append(parameters.midRef(copied));
    }

    struct Span
    {
        int start = 0;
        int length = 0;
    };

    /// Found once a line, since a loop visits its lines many times.
    const std::vector<Span> &identifiersOf(size_t line)
    {
        if (auto known = m_identifiers.find(line); known != m_identifiers.end())
            return known->second;
        std::vector<Span> spans;
        forEachIdentifier(m_script[line].parameters, [&](qsizetype start, qsizetype length) {
            spans.push_back({int(start), int(length)});
        });
        return m_identifiers.emplace(line, std::move(spans)).first->second;
    }

    const Instructions &m_script;
    QString *m_error;
    QHash<size_t, size_t> m_endOf; ///< The line of the END_LOOP by that of its LOOP.
    std::vector<Loop> m_open;
    QHash<QString, qint64> m_variables; ///< Of the open loops, each name by its outermost loop.
    std::unordered_map<size_t, std::vector<Span>> m_identifiers;
    Instructions m_output;
    bool m_hasStopped = false; ///< No loop is unrolled after an ERR_LOOP.
};

} // namespace

std::optional<Instructions> dealLoopInstruction(const Instructions &script, QString *error)
{
    return isLoopExist(script) ? Unroller(script, error).unroll() : script;
}

} // namespace vAutoScript
