#include "platform/Xml.h"
#include "platform/XmlRecovery.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A conforming reader builds what a document type's entities and attributes' defaults expand to
// before anyone can look at it, and checks each attribute of an element against all the others.
// This pass looks at the text first, without building anything, and gives an upper bound of both.

namespace platform {

namespace {

using View = std::u16string_view;

/// What may be added, in characters, to a text of `size` characters.
qint64 charactersBoundFor(qint64 size)
{
    return 3 * size + 1'000'000;
}

/// Attributes compared with each other; each comparison costs far less than a character built.
qint64 comparisonsBoundFor(qint64 size)
{
    return 64 * size + 1'000'000;
}

bool isBlank(char16_t character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

bool startsName(char16_t character)
{
    return character >= 0x80 || (character >= 'a' && character <= 'z')
           || (character >= 'A' && character <= 'Z') || character == '_' || character == ':';
}

bool continuesName(char16_t character)
{
    return startsName(character) || (character >= '0' && character <= '9') || character == '-'
           || character == '.';
}

View nameAt(View text, std::size_t at)
{
    std::size_t end = at;
    if (end < text.size() && startsName(text[end])) {
        while (end < text.size() && continuesName(text[end]))
            ++end;
    }
    return text.substr(at, end - at);
}

/// The length of a reference "&name;" or "%name;" at `at`, or 0 when none begins there.
std::size_t referenceAt(View text, std::size_t at)
{
    const std::size_t name = nameAt(text, at + 1).size();
    return name > 0 && at + 1 + name < text.size() && text[at + 1 + name] == ';' ? name + 2 : 0;
}

/// Where a comment, character data or an instruction that begins at `at` ends: nothing in them is
/// expanded, and what looks like a tag in them is none. `at` when none begins there. Each is taken
/// to end at the first closing that could end it, so that none is taken to go on further than a
/// reader lets it.
std::size_t unexpandedEnd(View text, std::size_t at)
{
    static constexpr std::pair<View, View> kinds[] = {
        {u"<!--", u"-->"}, {u"<![CDATA[", u"]]>"}, {u"<?", u"?>"}};
    for (const auto &[opening, closing] : kinds) {
        if (text.substr(at, opening.size()) == opening) {
            const std::size_t end = text.find(closing, at + 1);
            return end == View::npos ? text.size() : end + closing.size();
        }
    }
    return at;
}

/// A length with a reference of `length` in it replaced by `expansion`. It stays at `cap` once
/// either has reached it.
qint64 replaced(qint64 sum, qint64 expansion, qint64 length, qint64 cap)
{
    return sum >= cap || expansion >= cap ? cap : std::min(sum + expansion - length, cap);
}

qint64 saturated(qint64 sum, qint64 term, qint64 cap)
{
    return replaced(sum, term, 0, cap);
}

/// The literal of an entity with its character references replaced, as a reader replaces them
/// when it reads the declaration: "&#38;" can begin a reference, and "&#60;" an element, once the
/// entity is expanded. None makes the text longer.
std::u16string withCharacters(View literal)
{
    std::u16string text;
    text.reserve(literal.size());
    for (std::size_t at = 0; at < literal.size();) {
        const std::size_t next = std::min(literal.find(u"&#", at), literal.size());
        text.append(literal.substr(at, next - at));
        if (next == literal.size())
            break;
        const bool isHex = next + 2 < literal.size() && literal[next + 2] == 'x';
        std::size_t end = next + (isHex ? 3 : 2);
        char32_t code = 0;
        for (; end < literal.size() && code <= 0x10FFFF; ++end) {
            const char16_t digit = literal[end];
            int value = -1;
            if (digit >= '0' && digit <= '9')
                value = digit - '0';
            else if (isHex && (digit | 0x20) >= 'a' && (digit | 0x20) <= 'f')
                value = (digit | 0x20) - 'a' + 10;
            if (value < 0)
                break;
            code = code * (isHex ? 16 : 10) + char32_t(value);
        }
        if (end == next + (isHex ? 3 : 2) || end >= literal.size() || literal[end] != ';'
            || code > 0x10FFFF) {
            text += literal[next];
            at = next + 1;
            continue;
        }
        if (code > 0xFFFF) {
            text += char16_t(0xD800 + ((code - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += char16_t(code);
        }
        at = end + 1;
    }
    return text;
}

/// What reading a piece of content costs beyond its own characters.
struct Cost
{
    qint64 characters = 0;  ///< Built, beyond those of the text.
    qint64 comparisons = 0; ///< Of attributes with each other.
};

class Expansion
{
public:
    explicit Expansion(View text)
        : m_text(text),
          m_charactersCap(charactersBoundFor(qint64(text.size())) + 1),
          m_comparisonsCap(comparisonsBoundFor(qint64(text.size())) + 1)
    {}

    bool isInProportion()
    {
        std::size_t from = readDocumentType();
        if (m_isUnknowable)
            return false;
        computeCharacters();
        computeDefaults();
        computeCosts();
        Cost cost;
        Entity *pending = nullptr;
        contentCost(m_text, from, cost, pending);
        return cost.characters < m_charactersCap && cost.comparisons < m_comparisonsCap;
    }

    std::optional<std::vector<ExternalEntity>> readableExternalEntities()
    {
        if (!isInProportion())
            return std::nullopt;
        return std::move(m_externals);
    }

private:
    struct Entity
    {
        std::u16string value; ///< With its character references replaced.
        /// What it expands to as text, in an attribute's value; -1 while that is not known.
        qint64 characters = -1;
        /// What it adds as content, where its elements get defaults too.
        Cost cost;
        bool isKnown = false; ///< Its cost.
        bool isOpen = false;  ///< Being computed, further up the stack.
    };

    struct Defaults
    {
        std::vector<View> literals;
        qint64 characters = 0; ///< What each element of the name gets.
        qint64 count = 0;
    };

    /// Where the quoted literal at `at` ends, after its closing quote.
    std::size_t literalEnd(std::size_t at) const
    {
        const std::size_t close = m_text.find(m_text[at], at + 1);
        return close == View::npos ? m_text.size() : close + 1;
    }

    /// Skips a declaration up to its '>' outside quotes, and gives the quoted literals in it.
    std::size_t declarationEnd(std::size_t at, std::vector<View> *literals = nullptr) const
    {
        while (at < m_text.size() && m_text[at] != '>') {
            if (m_text[at] == '"' || m_text[at] == '\'') {
                const std::size_t end = literalEnd(at);
                if (literals)
                    literals->push_back(
                        m_text.substr(at + 1, std::max<std::size_t>(end - at, 2) - 2));
                at = end;
            } else {
                ++at;
            }
        }
        return std::min(at + 1, m_text.size());
    }

    std::size_t skipBlanks(std::size_t at) const
    {
        while (at < m_text.size() && isBlank(m_text[at]))
            ++at;
        return at;
    }

    bool startsWith(std::size_t at, View opening) const
    {
        return m_text.substr(at, opening.size()) == opening;
    }

    /// Reads the declarations of the internal subset, if there is one, and gives where the text
    /// after the document type begins.
    std::size_t readDocumentType()
    {
        // A document type comes after the declaration, blanks, comments and instructions only;
        // the same words in a comment are none.
        std::size_t at = 0;
        for (;;) {
            at = skipBlanks(at);
            if (startsWith(at, u"<?")) {
                at = std::min(m_text.find(u"?>", at + 2), m_text.size() - 2) + 2;
            } else if (startsWith(at, u"<!--")) {
                at = std::min(m_text.find(u"-->", at + 4), m_text.size() - 3) + 3;
            } else if (startsWith(at, u"<!DOCTYPE")) {
                break;
            } else {
                return at;
            }
        }
        at += 9;
        while (at < m_text.size() && m_text[at] != '[' && m_text[at] != '>')
            at = m_text[at] == '"' || m_text[at] == '\'' ? literalEnd(at) : at + 1;
        if (at >= m_text.size() || m_text[at] == '>')
            return at + 1;
        for (++at; at < m_text.size() && m_text[at] != ']';) {
            if (startsWith(at, u"<!--")) {
                const std::size_t end = m_text.find(u"-->", at + 4);
                at = end == View::npos ? m_text.size() : end + 3;
            } else if (startsWith(at, u"<?")) {
                const std::size_t end = m_text.find(u"?>", at + 2);
                at = end == View::npos ? m_text.size() : end + 2;
            } else if (startsWith(at, u"<!ENTITY")) {
                at = entityDeclaration(at);
            } else if (startsWith(at, u"<!ATTLIST")) {
                const std::size_t name = skipBlanks(at + 9);
                const View element = nameAt(m_text, name);
                Defaults &defaults = m_defaults[std::u16string(element)];
                const std::size_t before = defaults.literals.size();
                const std::size_t start = name + element.size();
                at = declarationEnd(start, &defaults.literals);
                defaults.count += qint64(defaults.literals.size() - before);
                // Every attribute defined has a default, a literal or a keyword that begins
                // with '#', and a reader reads every element against each of them.
                const View declaration = m_text.substr(start, at - start);
                m_definitions += qint64(defaults.literals.size() - before)
                                 + std::count(declaration.begin(), declaration.end(), u'#');
                // The names of the attributes are copied into each element too, and each
                // attribute costs something even when its value is empty.
                defaults.characters =
                    saturated(defaults.characters, qint64(at - start), m_charactersCap);
            } else if (startsWith(at, u"<!")) {
                at = declarationEnd(at + 2);
            } else if (m_text[at] == '%' && referenceAt(m_text, at) > 0) {
                // What a parameter entity declares is known only once it has been read.
                m_isUnknowable = true;
                return m_text.size();
            } else {
                ++at;
            }
        }
        return std::min(at + 1, m_text.size());
    }

    std::size_t entityDeclaration(const std::size_t start)
    {
        std::size_t at = skipBlanks(start + 8);
        const bool isParameter = at < m_text.size() && m_text[at] == '%';
        if (isParameter)
            at = skipBlanks(at + 1);
        const View name = nameAt(m_text, at);
        at = skipBlanks(at + name.size());
        std::vector<View> literals;
        const bool isInternal = at < m_text.size() && (m_text[at] == '"' || m_text[at] == '\'');
        const std::size_t end = declarationEnd(at, &literals);
        for (const View literal : literals) {
            // A parameter entity in a literal would change what it holds once it is read.
            for (std::size_t percent = literal.find('%'); percent != View::npos;
                 percent = literal.find('%', percent + 1)) {
                if (referenceAt(literal, percent) > 0)
                    m_isUnknowable = true;
            }
        }
        // The first declaration of a name is the one that holds. A reference to an external
        // entity is not expanded; nor is one to an unparsed entity, which is a fault.
        if (isParameter || name.empty() || !m_declared.insert(std::u16string(name)).second)
            return end;
        if (isInternal && !literals.empty())
            m_entities[std::u16string(name)].value = withCharacters(literals.front());
        else if (m_text.substr(at, end - at).find(u"NDATA") == View::npos)
            m_externals.push_back({qsizetype(start), qsizetype(end - start),
                                   QString::fromUtf16(name.data(), int(name.size()))});
        return end;
    }

    Entity *entityAt(View text, std::size_t at, std::size_t length)
    {
        const auto entity = m_entities.find(std::u16string(text.substr(at + 1, length - 2)));
        return entity == m_entities.end() ? nullptr : &entity->second;
    }

    /// Adds to `sum` what the references of a text that holds no markup add, with the entities
    /// known so far; false when one of them is not yet known, which is then `pending`, and `from`
    /// is where to go on once it is.
    bool textCharacters(View text, std::size_t &from, qint64 &sum, Entity *&pending)
    {
        for (std::size_t at = text.find('&', from); at != View::npos; at = text.find('&', at + 1)) {
            const std::size_t length = referenceAt(text, at);
            Entity *entity = length > 0 ? entityAt(text, at, length) : nullptr;
            if (!entity)
                continue;
            if (entity->characters < 0) {
                from = at;
                pending = entity;
                return false;
            }
            sum = replaced(sum, entity->characters, qint64(length), m_charactersCap);
            at += length - 1;
        }
        return true;
    }

    /// Reads the tag whose name begins at `at` and gives the position after it: what the
    /// references in its values add, its defaults, and the comparisons of its attributes. No value
    /// can hold an element, so the entities in values are read as text.
    std::size_t tagCost(View text, std::size_t at, Cost &cost)
    {
        const View name = nameAt(text, at);
        if (name.empty())
            return at;
        qint64 attributes = 0;
        for (at += name.size(); at < text.size() && text[at] != '>' && text[at] != '<';) {
            if (text[at] == '"' || text[at] == '\'') {
                // No value holds a '<': a reader stops there.
                const char16_t ends[] = {text[at], '<', 0};
                const std::size_t end = std::min(text.find_first_of(ends, at + 1), text.size());
                std::size_t from = at;
                Entity *pending = nullptr;
                textCharacters(text.substr(0, end), from, cost.characters, pending);
                at = end < text.size() && text[end] != '<' ? end + 1 : end;
            } else {
                attributes += text[at] == '=';
                ++at;
            }
        }
        qint64 declared = 0;
        if (const auto defaults = m_defaults.find(std::u16string(name));
            defaults != m_defaults.end()) {
            cost.characters =
                saturated(cost.characters, defaults->second.characters, m_charactersCap);
            declared = defaults->second.count;
        }
        cost.comparisons =
            saturated(cost.comparisons, attributes * (attributes + declared) + m_definitions,
                      m_comparisonsCap);
        return at;
    }

    /// Adds what a piece of content costs, with the entities known so far; false when it refers
    /// to one whose cost is not yet known, which is then `pending`, and `from` is where to go on.
    bool contentCost(View text, std::size_t &from, Cost &cost, Entity *&pending)
    {
        for (std::size_t at = from; at < text.size();) {
            const std::size_t next = text.find_first_of(u"&<", at);
            if (next == View::npos)
                break;
            if (text[next] == '<') {
                const std::size_t skipped = unexpandedEnd(text, next);
                at = skipped != next ? skipped : tagCost(text, next + 1, cost);
                continue;
            }
            const std::size_t length = referenceAt(text, next);
            Entity *entity = length > 0 ? entityAt(text, next, length) : nullptr;
            if (!entity) {
                at = next + 1;
                continue;
            }
            if (!entity->isKnown) {
                from = next;
                pending = entity;
                return false;
            }
            cost.characters =
                replaced(cost.characters, entity->cost.characters, qint64(length), m_charactersCap);
            cost.comparisons =
                saturated(cost.comparisons, entity->cost.comparisons, m_comparisonsCap);
            at = next + length;
        }
        return true;
    }

    /// What every entity expands to as text, nested ones included, without recursion: an entity
    /// that refers to one not yet known waits on a stack until that one is. A reader refuses an
    /// entity that refers to itself; it counts as too large here, so that the document is read as
    /// doubtful.
    void computeCharacters()
    {
        struct Frame
        {
            Entity *entity;
            std::size_t from = 0;
            qint64 sum = 0;
        };
        for (auto &[name, entity] : m_entities) {
            if (entity.characters >= 0)
                continue;
            std::vector<Frame> stack{{&entity, 0, qint64(entity.value.size())}};
            entity.isOpen = true;
            while (!stack.empty()) {
                Frame &frame = stack.back();
                Entity *pending = nullptr;
                if (textCharacters(frame.entity->value, frame.from, frame.sum, pending)) {
                    frame.entity->characters = frame.sum;
                    frame.entity->isOpen = false;
                    stack.pop_back();
                } else if (pending->isOpen) {
                    pending->characters = m_charactersCap;
                } else {
                    pending->isOpen = true;
                    stack.push_back({pending, 0, qint64(pending->value.size())});
                }
            }
        }
    }

    void computeDefaults()
    {
        for (auto &[element, defaults] : m_defaults) {
            for (const View literal : defaults.literals) {
                // The literal counts already, as part of its declaration.
                std::size_t from = 0;
                Entity *pending = nullptr;
                textCharacters(literal, from, defaults.characters, pending);
            }
        }
    }

    /// What every entity adds as content, in the same way as its characters.
    void computeCosts()
    {
        struct Frame
        {
            Entity *entity;
            std::size_t from = 0;
            Cost cost;
        };
        for (auto &[name, entity] : m_entities) {
            if (entity.isKnown)
                continue;
            std::vector<Frame> stack{{&entity, 0, {qint64(entity.value.size()), 0}}};
            entity.isOpen = true;
            while (!stack.empty()) {
                Frame &frame = stack.back();
                Entity *pending = nullptr;
                if (contentCost(frame.entity->value, frame.from, frame.cost, pending)) {
                    frame.entity->cost = frame.cost;
                    frame.entity->isKnown = true;
                    frame.entity->isOpen = false;
                    stack.pop_back();
                } else if (pending->isOpen) {
                    pending->cost = {m_charactersCap, m_comparisonsCap};
                    pending->isKnown = true;
                } else {
                    pending->isOpen = true;
                    stack.push_back({pending, 0, {qint64(pending->value.size()), 0}});
                }
            }
        }
    }

    View m_text;
    qint64 m_charactersCap;
    qint64 m_comparisonsCap;
    std::unordered_set<std::u16string> m_declared; ///< General entities, external ones too.
    std::unordered_map<std::u16string, Entity> m_entities;
    std::unordered_map<std::u16string, Defaults> m_defaults;
    qint64 m_definitions = 0; ///< Of attributes, for every element.
    bool m_isUnknowable = false;
    std::vector<ExternalEntity> m_externals;
};

} // namespace

namespace {

View viewOf(const QString &text)
{
    return View(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
}

} // namespace

bool isReadableInProportion(const QString &text)
{
    return Expansion(viewOf(text)).isInProportion();
}

int expansionLimitFor(const QString &text)
{
    return int(std::min<qint64>(charactersBoundFor(text.size()), std::numeric_limits<int>::max()));
}

std::optional<std::vector<ExternalEntity>> readableExternalEntities(const QString &text)
{
    return Expansion(viewOf(text)).readableExternalEntities();
}

} // namespace platform
