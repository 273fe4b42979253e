#include "vq_ae_pkg_tolbe/vAutoScript/Loops.h"

#include "platform/Failure.h"
#include "platform/Format.h"
#include "vq_ae_pkg_tolbe/vAutoScript/Identifiers.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <unordered_map>

using platform::falseBecause;

namespace vAutoScript {

namespace {

constexpr size_t mostInstructions = 1'000'000;

/// Loops that yield nothing must end, too.
constexpr size_t mostSteps = 20 * mostInstructions;

/// What a step may read of a loop's header. A header that must be read anew, since a variable in
/// it has changed, costs a step more for each of these, so that the steps bound the time whatever
/// the headers hold.
constexpr size_t charactersPerStep = 64;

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

/// Names of identifiers and variables by number, so that looking one up costs the same whatever
/// its length once it has been found in a line.
using Name = int;

struct Loop
{
    Name variable = 0;
    qint64 value = 0;
    qint64 end = 0;
    qint64 step = 0;
    size_t header = 0; ///< Its line.
    /// An outer loop of the same variable has replaced it in this body already.
    bool isShadowed = false;

    [[nodiscard]] bool isInRange() const { return step > 0 ? value <= end : value >= end; }
    bool advance() { return !__builtin_add_overflow(value, step, &value) && isInRange(); }
};

/// Walks the script as a machine would run it, and writes down each instruction that it meets.
class Unroller
{
public:
    Unroller(const Instructions &script, QString *error) : m_script(script), m_error(error)
    {
        for (const Instruction &instruction : script)
            m_characters -= instruction.name.size() + instruction.parameters.size();
    }

    std::optional<Instructions> unroll()
    {
        if (!matchLoops())
            return std::nullopt;
        for (size_t line = 0; line < m_script.size(); ++line) {
            if (!visit(line))
                return std::nullopt;
            // The script's own lines count for none of the bounds: they were read already.
            if (m_output.size() > m_script.size() + mostInstructions)
                return platform::nothingBecause(m_error,
                                                "The loops expand past 1,000,000 instructions");
            // Fewer instructions than that can still be long enough to fill the memory.
            if (m_characters > mostExpandedCharacters)
                return platform::nothingBecause(m_error,
                                                "The loops expand past 10,000,000 characters");
            if (++m_steps > m_script.size() + mostSteps)
                return platform::nothingBecause(m_error,
                                                "The loops take more than 20,000,000 steps");
        }
        return std::move(m_output);
    }

private:
    struct Span
    {
        int start = 0;
        int length = 0;
        Name name = 0;
    };

    /// A loop's header as it was read the last time, and the values of its identifiers then.
    struct Header
    {
        /// Where its fourth field ends: the fields after it are not read.
        int extent = 0;
        std::vector<Name> names; ///< Each identifier of those fields once.
        std::vector<std::optional<qint64>> values;
        std::optional<Loop> loop; ///< Nothing before its first reading.
    };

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
            write({"ERR_LOOP", " "}, m_output.begin());
            m_hasStopped = true;
        }
        m_hasStopped |= instruction.name == QLatin1String("ERR_LOOP");
        write({instruction.name, dealInstructionsWithVar(line)}, m_output.end());
        return true;
    }

    void write(Instruction instruction, Instructions::const_iterator at)
    {
        m_characters += instruction.name.size() + instruction.parameters.size();
        m_output.insert(at, std::move(instruction));
    }

    bool enter(size_t &line)
    {
        const auto header = headerAt(line);
        if (!header)
            return false;
        Loop loop = *header;
        loop.header = line;
        if (loop.isInRange()) {
            // A header such as "a b" names the variable ab, which an outer loop may own.
            loop.isShadowed = m_values[loop.variable].has_value();
            if (!loop.isShadowed)
                m_values[loop.variable] = loop.value;
            m_open.push_back(loop);
        } else {
            line = m_endOf[line];
        }
        return true;
    }

    /// The loop that the header at `line` starts, read anew only when a variable in it has
    /// changed: a loop met on every pass of another costs the same whatever its header.
    std::optional<Loop> headerAt(size_t line)
    {
        Header &header = m_headers[line];
        if (!header.loop) {
            header.extent = extentOfFields(m_script[line].parameters, 4);
            for (const Span &identifier : identifiersOf(line)) {
                if (identifier.start < header.extent)
                    header.names.push_back(identifier.name);
            }
            std::sort(header.names.begin(), header.names.end());
            header.names.erase(std::unique(header.names.begin(), header.names.end()),
                               header.names.end());
        }
        m_steps += header.names.size() / charactersPerStep;
        const auto isCurrent = [&] {
            for (size_t name = 0; name < header.names.size(); ++name) {
                if (m_values[header.names[name]] != header.values[name])
                    return false;
            }
            return true;
        };
        if (header.loop && isCurrent())
            return header.loop;

        const QString text = dealInstructionsWithVar(line, header.extent);
        m_steps += size_t(text.size()) / charactersPerStep;
        const QStringList fields = QString(text).remove(' ').split(',');
        const auto read = [&](int field, qint64 &number) {
            bool isWhole = false;
            number = fields.value(field).toLongLong(&isWhole);
            return isWhole;
        };
        Loop loop;
        if (!read(1, loop.value) || !read(2, loop.end) || !read(3, loop.step) || loop.step == 0)
            return platform::nothingBecause(
                m_error,
                platform::format("Bad loop header: LOOP {}", dealInstructionsWithVar(line)));
        // A loop that never runs needs no name for its variable: one made of an outer loop's value
        // would be new on every pass, and kept.
        if (loop.isInRange())
            loop.variable = variableNamed(fields.first());
        header.values.clear();
        for (const Name name : header.names)
            header.values.push_back(m_values[name]);
        header.loop = loop;
        return loop;
    }

    void repeatOrLeave(size_t &line)
    {
        if (Loop &loop = m_open.back(); loop.advance()) {
            if (!loop.isShadowed)
                m_values[loop.variable] = loop.value;
            line = loop.header;
        } else {
            if (!loop.isShadowed)
                m_values[loop.variable].reset();
            m_open.pop_back();
        }
    }

    /// The parameters of `line`, up to `extent`, with the open loops' variables replaced, in one
    /// pass, so that the time stays in proportion to the text even when a line holds many of them.
    [[nodiscard]] QString dealInstructionsWithVar(size_t line, int extent = INT_MAX)
    {
        const QString parameters = m_script[line].parameters.left(extent);
        if (m_open.empty())
            return parameters;
        QString result;
        int copied = 0;
        for (const Span &identifier : identifiersOf(line)) {
            if (identifier.start >= parameters.size())
                break;
            const std::optional<qint64> value = m_values[identifier.name];
            if (!value)
                continue;
            if (copied == 0)
                result.reserve(parameters.size() + parameters.size() / 2);
            result.append(parameters.constData() + copied, identifier.start - copied);
            result.append(QString::number(*value));
            copied = identifier.start + identifier.length;
        }
        return copied == 0 ? parameters : result.append(parameters.midRef(copied));
    }

    /// Found once a line, since a loop visits its lines many times.
    const std::vector<Span> &identifiersOf(size_t line)
    {
        if (auto known = m_identifiers.find(line); known != m_identifiers.end())
            return known->second;
        const QString &parameters = m_script[line].parameters;
        std::vector<Span> spans;
        forEachIdentifier(parameters, [&](qsizetype start, qsizetype length) {
            spans.push_back(
                {int(start), int(length),
                 nameOf(QString::fromRawData(parameters.constData() + start, int(length)))});
        });
        return m_identifiers.emplace(line, std::move(spans)).first->second;
    }

    /// Where the first `count` comma-separated fields of `text` end.
    static int extentOfFields(const QString &text, int count)
    {
        int end = -1;
        for (int field = 0; field < count; ++field) {
            end = text.indexOf(',', end + 1);
            if (end < 0)
                return int(text.size());
        }
        return end;
    }

    /// A loop variable's name that no line has held costs steps in proportion to its length: a
    /// header that makes a new one on every pass of an outer loop keeps them all.
    Name variableNamed(const QString &text)
    {
        if (!m_names.contains(text))
            m_steps += charactersPerStep + size_t(text.size());
        return nameOf(text);
    }

    Name nameOf(const QString &text)
    {
        if (const auto known = m_names.constFind(text); known != m_names.constEnd())
            return *known;
        m_values.emplace_back();
        // A copy, since the text may be a view of a line.
        return m_names[QString(text.constData(), text.size())] = Name(m_values.size() - 1);
    }

    const Instructions &m_script;
    QString *m_error;
    QHash<size_t, size_t> m_endOf; ///< The line of the END_LOOP by that of its LOOP.
    std::vector<Loop> m_open;
    QHash<QString, Name> m_names;
    /// Of each name, the value of the outermost open loop of that variable.
    std::vector<std::optional<qint64>> m_values;
    std::unordered_map<size_t, std::vector<Span>> m_identifiers;
    std::unordered_map<size_t, Header> m_headers;
    Instructions m_output;
    qint64 m_characters = 0; ///< Of the output's names and parameters, less the script's.
    size_t m_steps = 0;
    bool m_hasStopped = false; ///< No loop is unrolled after an ERR_LOOP.
};

} // namespace

std::optional<Instructions> dealLoopInstruction(const Instructions &script, QString *error)
{
    return isLoopExist(script) ? Unroller(script, error).unroll() : script;
}

} // namespace vAutoScript
