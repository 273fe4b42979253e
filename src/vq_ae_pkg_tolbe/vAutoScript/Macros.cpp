#include "vq_ae_pkg_tolbe/vAutoScript/Macros.h"

#include "platform/Failure.h"
#include "vq_ae_pkg_tolbe/vAutoScript/Identifiers.h"

#include <optional>

namespace vAutoScript {

namespace {

/// A macro that names itself twice doubles the text at each use.
constexpr qint64 longestText = 1'000'000;

constexpr int none = -1;

/// Applies the macros to one text after another. Each name stands for a group of places, and a
/// value that is a single identifier hands its group to that name whole, so that macros which
/// rename each other cost nothing for each place; any other value writes each place anew, which
/// the text's growth pays for.
class Expander
{
public:
    explicit Expander(const Macros &macros) : m_macros(macros) {}

    /// Nothing when the text would grow past the longest text.
    [[nodiscard]] std::optional<QString> expand(const QString &text)
    {
        int identifiers = 0;
        forEachIdentifier(text, [&](qsizetype, qsizetype) { ++identifiers; });
        if (identifiers == 0)
            return text;
        std::vector<int> listed;
        listed.reserve(identifiers);
        m_pieces.reserve(2 * size_t(identifiers) + 1);
        qsizetype end = 0;
        const auto append = [&](qsizetype start, qsizetype length, bool isIdentifier) {
            if (!m_pieces.empty())
                m_pieces.back().next = int(m_pieces.size());
            const QStringView content = QStringView(text).mid(start, length);
            m_pieces.push_back(Piece::of(content));
            if (isIdentifier) {
                listed.push_back(numberOf(content));
                join(groupOf(listed.back()), int(m_pieces.size()) - 1);
            }
        };
        forEachIdentifier(text, [&](qsizetype start, qsizetype length) {
            if (start > end)
                append(end, start - end, false);
            append(start, length, true);
            end = start + length;
        });
        if (end < text.size())
            append(end, text.size() - end, false);

        qint64 length = text.size();
        bool isChanged = false;
        for (const int name : listed) {
            const int group = m_names[name].places;
            if (m_names[name].value == none || group == none)
                continue;
            const int valueNumber = m_names[name].value;
            const Value &value = cut(valueNumber);
            if (value.single == name)
                continue;
            length += m_groups[group].count * (value.text->size() - m_names[name].text.size());
            if (length > longestText) {
                forgetText();
                return std::nullopt;
            }
            m_names[name].places = none;
            if (value.single != none)
                moveGroup(group, value.single);
            else
                replace(group, valueNumber);
            isChanged = true;
        }
        QString result = isChanged ? written(int(length)) : text;
        forgetText();
        return result;
    }

private:
    /// A run between identifiers, or an identifier, in a text or in a value.
    struct Piece
    {
        const QChar *start = nullptr; ///< Of a run between identifiers.
        int size = 0;
        int name = none;      ///< Of an identifier; its text is then the name's.
        int next = none;      ///< In the text.
        int nextPlace = none; ///< Of the same group.

        static Piece of(QStringView text, int name = none)
        {
            return {text.data(), int(text.size()), name};
        }
    };

    struct Name
    {
        QStringView text;
        int value = none;  ///< Of the macro of that name.
        int places = none; ///< Its group in the text at hand.
    };

    struct Value
    {
        const QString *text = nullptr;
        bool isCut = false;
        int first = 0; ///< Of its pieces, in m_valuePieces.
        int count = 0;
        int single = none; ///< The name, when the value is that identifier alone.
    };

    /// The places of one name in the text at hand, in no order.
    struct Group
    {
        int name = none;
        int first = none;
        int last = none;
        qint64 count = 0;
    };

    /// The names are views, of the texts and the values, which must outlive the expander.
    int numberOf(QStringView text)
    {
        int &known = m_numbers[text]; // One more than the number, so that 0 is a new name.
        if (known != 0)
            return known - 1;
        known = int(m_names.size()) + 1;
        Name name{text};
        const QString key = QString::fromRawData(text.data(), int(text.size()));
        if (const auto macro = m_macros.constFind(key); macro != m_macros.constEnd()) {
            name.value = int(m_values.size());
            m_values.emplace_back().text = &*macro;
        }
        m_names.push_back(name);
        return int(m_names.size()) - 1;
    }

    const Value &cut(int number)
    {
        if (!m_values[number].isCut) {
            const QStringView text = *m_values[number].text;
            const int first = int(m_valuePieces.size());
            qsizetype end = 0;
            forEachIdentifier(text, [&](qsizetype start, qsizetype length) {
                if (start > end)
                    m_valuePieces.push_back(Piece::of(text.mid(end, start - end)));
                const QStringView identifier = text.mid(start, length);
                m_valuePieces.push_back(Piece::of(identifier, numberOf(identifier)));
                end = start + length;
            });
            if (end < text.size())
                m_valuePieces.push_back(Piece::of(text.mid(end)));
            Value &value = m_values[number];
            value.first = first;
            value.count = int(m_valuePieces.size()) - first;
            if (value.count == 1 && m_valuePieces[first].name != none)
                value.single = m_valuePieces[first].name;
            value.isCut = true;
        }
        return m_values[number];
    }

    int groupOf(int name)
    {
        if (m_names[name].places == none) {
            m_names[name].places = int(m_groups.size());
            m_groups.push_back({name});
        }
        return m_names[name].places;
    }

    void join(int group, int piece)
    {
        Group &places = m_groups[group];
        m_pieces[piece].name = places.name;
        m_pieces[piece].nextPlace = none;
        (places.last == none ? places.first : m_pieces[places.last].nextPlace) = piece;
        places.last = piece;
        ++places.count;
    }

    void moveGroup(int group, int name)
    {
        if (m_names[name].places == none) {
            m_names[name].places = group;
            m_groups[group].name = name;
            return;
        }
        Group &into = m_groups[m_names[name].places];
        const Group &moved = m_groups[group];
        m_pieces[into.last].nextPlace = moved.first;
        into.last = moved.last;
        into.count += moved.count;
    }

    /// Writes the value's pieces in each place of the group.
    void replace(int group, int value)
    {
        const Piece *pieces = m_valuePieces.data() + m_values[value].first;
        const int count = m_values[value].count;
        std::vector<int> &groups = m_valueGroups;
        groups.clear();
        for (int index = 0; index < count; ++index)
            groups.push_back(pieces[index].name == none ? none : groupOf(pieces[index].name));
        for (int place = m_groups[group].first; place != none;) {
            const int nextPlace = m_pieces[place].nextPlace;
            const int after = m_pieces[place].next;
            m_pieces[place] = {}; // What an empty value leaves.
            int at = place;
            for (int index = 0; index < count; ++index) {
                if (index > 0) {
                    m_pieces[at].next = int(m_pieces.size());
                    at = m_pieces[at].next;
                    m_pieces.emplace_back();
                }
                m_pieces[at].start = pieces[index].start;
                m_pieces[at].size = pieces[index].size;
                if (groups[index] != none)
                    join(groups[index], at);
            }
            m_pieces[at].next = after;
            place = nextPlace;
        }
    }

    [[nodiscard]] QString written(int length)
    {
        // A group's places took its name when it was formed; it may have moved to another since.
        for (int group = 0; group < int(m_groups.size()); ++group) {
            const Group &places = m_groups[group];
            if (m_names[places.name].places != group)
                continue;
            for (int place = places.first; place != none; place = m_pieces[place].nextPlace)
                m_pieces[place].name = places.name;
        }
        QString text;
        text.reserve(length);
        for (int piece = 0; piece != none; piece = m_pieces[piece].next) {
            const Piece &content = m_pieces[piece];
            if (content.name == none)
                text.append(content.start, content.size);
            else
                text.append(m_names[content.name].text.data(),
                            int(m_names[content.name].text.size()));
        }
        Q_ASSERT(text.size() == length);
        return text;
    }

    void forgetText()
    {
        for (const Group &places : m_groups)
            m_names[places.name].places = none;
        m_groups.clear();
        m_pieces.clear();
    }

    const Macros &m_macros;
    QHash<QStringView, int> m_numbers;
    std::vector<Name> m_names;
    std::vector<Value> m_values;
    std::vector<Piece> m_valuePieces;
    std::vector<int> m_valueGroups; ///< Of the identifiers of the value being written.
    std::vector<Piece> m_pieces;    ///< Of the text at hand, which starts with the first.
    std::vector<Group> m_groups;
};

} // namespace

bool dealInstructionsWithMacro(Instructions &script, const Macros &macros, QString *error)
{
    if (macros.isEmpty())
        return true;
    const Instructions source = script; // Shares the texts, which the expander's names view.
    Expander expander(macros);
    // Each line is bounded, but many lines of a macro that grows tenfold are not. Only what the
    // macros add counts: the script's own lines were read already, however many there are.
    qint64 characters = 0;
    for (size_t line = 0; line < script.size(); ++line) {
        auto name = expander.expand(source[line].name);
        auto parameters = name ? expander.expand(source[line].parameters) : std::nullopt;
        if (!parameters)
            return platform::falseBecause(error,
                                          "The macros expand a line past 1,000,000 characters");
        characters += name->size() + parameters->size() - source[line].name.size()
                      - source[line].parameters.size();
        if (characters > mostExpandedCharacters)
            return platform::falseBecause(
                error, "The macros expand the script past 10,000,000 characters");
        script[line] = {std::move(*name), std::move(*parameters)};
    }
    return true;
}

} // namespace vAutoScript
