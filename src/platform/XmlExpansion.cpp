#include "platform/Xml.h"
#include "platform/XmlRecovery.h"

#include <algorithm>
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
qint64 boundFor(qint64 size)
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

class Expansion
{
public:
    explicit Expansion(View text) : m_text(text), m_cap(boundFor(qint64(text.size())) + 1) {}

    bool isInProportion()
    {
        const std::size_t body = readDocumentType();
        if (m_isUnknowable)
            return false;
        computeEntities();
        scanBody(body);
        return m_added <= boundFor(qint64(m_text.size()))
               && m_comparisons <= comparisonsBoundFor(qint64(m_text.size()));
    }

    std::vector<ExternalEntity> externalEntities()
    {
        readDocumentType();
        return std::move(m_externals);
    }

private:
    struct Entity
    {
        View value;
        qint64 expanded = -1; ///< Not yet known.
        bool isOpen = false;  ///< Being computed, further up the stack.
    };

    struct Defaults
    {
        std::vector<View> literals;
        qint64 expanded = 0;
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
                // The names of the attributes are copied into each element too, and each
                // attribute costs something even when its value is empty.
                defaults.expanded = saturated(defaults.expanded, qint64(at - start), m_cap);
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
            m_entities.emplace(std::u16string(name), Entity{literals.front()});
        else if (m_text.substr(at, end - at).find(u"NDATA") == View::npos)
            m_externals.push_back({qsizetype(start), qsizetype(end - start),
                                   QString::fromUtf16(name.data(), int(name.size()))});
        return end;
    }

    /// What a literal expands to, with the entities known so far; false when it refers to one
    /// whose expansion is not yet known, which is then `pending`.
    bool expandedLength(View literal, std::size_t &from, qint64 &sum, Entity *&pending)
    {
        for (std::size_t at = literal.find('&', from); at != View::npos;
             at = literal.find('&', at + 1)) {
            const std::size_t length = referenceAt(literal, at);
            if (length == 0)
                continue;
            const auto entity = m_entities.find(std::u16string(literal.substr(at + 1, length - 2)));
            if (entity == m_entities.end())
                continue;
            if (entity->second.expanded < 0) {
                from = at;
                pending = &entity->second;
                return false;
            }
            sum = replaced(sum, entity->second.expanded, qint64(length), m_cap);
            at += length - 1;
        }
        return true;
    }

    /// The expansion of every entity, nested ones included, without recursion: an entity that
    /// refers to one not yet known waits on a stack until that one is.
    void computeEntities()
    {
        struct Frame
        {
            Entity *entity;
            std::size_t from = 0;
            qint64 sum = 0;
        };
        for (auto &[name, entity] : m_entities) {
            if (entity.expanded >= 0)
                continue;
            std::vector<Frame> stack{{&entity, 0, qint64(entity.value.size())}};
            entity.isOpen = true;
            while (!stack.empty()) {
                Frame &frame = stack.back();
                Entity *pending = nullptr;
                if (expandedLength(frame.entity->value, frame.from, frame.sum, pending)) {
                    frame.entity->expanded = frame.sum;
                    frame.entity->isOpen = false;
                    stack.pop_back();
                } else if (pending->isOpen) {
                    // A reader refuses an entity that refers to itself; this one counts as too
                    // large, so that the document is read as doubtful.
                    pending->expanded = m_cap;
                } else {
                    pending->isOpen = true;
                    stack.push_back({pending, 0, qint64(pending->value.size())});
                }
            }
        }
        for (auto &[element, defaults] : m_defaults) {
            for (const View literal : defaults.literals) {
                // The literal counts already, as part of its declaration.
                std::size_t from = 0;
                qint64 sum = 0;
                Entity *pending = nullptr;
                expandedLength(literal, from, sum, pending);
                defaults.expanded = saturated(defaults.expanded, sum, m_cap);
            }
        }
    }

    /// Adds what each reference and each element's defaults would add, and the comparisons of
    /// each element's attributes with each other and with its defaults.
    void scanBody(std::size_t at)
    {
        const auto addReference = [&](std::size_t where) {
            const std::size_t length = referenceAt(m_text, where);
            if (length == 0)
                return;
            const auto entity =
                m_entities.find(std::u16string(m_text.substr(where + 1, length - 2)));
            if (entity != m_entities.end())
                m_added = replaced(m_added, entity->second.expanded, qint64(length), m_cap);
        };
        while (at < m_text.size()) {
            const std::size_t next = m_text.find_first_of(u"&<", at);
            if (next == View::npos)
                break;
            at = next + 1;
            if (m_text[next] == '&') {
                addReference(next);
                continue;
            }
            const View name = nameAt(m_text, at);
            if (name.empty())
                continue;
            qint64 attributes = 0;
            for (at += name.size(); at < m_text.size() && m_text[at] != '>' && m_text[at] != '<';) {
                if (m_text[at] == '"' || m_text[at] == '\'') {
                    // No value holds a '<': a reader stops there.
                    const char16_t ends[] = {m_text[at], '<', 0};
                    const std::size_t end =
                        std::min(m_text.find_first_of(ends, at + 1), m_text.size());
                    // Searched within the value only, lest every value search the rest of the text.
                    const View value = m_text.substr(0, end);
                    for (std::size_t amp = value.find('&', at); amp != View::npos;
                         amp = value.find('&', amp + 1))
                        addReference(amp);
                    at = end < m_text.size() && m_text[end] != '<' ? end + 1 : end;
                } else {
                    attributes += m_text[at] == '=';
                    ++at;
                }
            }
            qint64 declared = 0;
            if (!m_defaults.empty()) {
                if (const auto defaults = m_defaults.find(std::u16string(name));
                    defaults != m_defaults.end()) {
                    m_added = saturated(m_added, defaults->second.expanded, m_cap);
                    declared = defaults->second.count;
                }
            }
            m_comparisons =
                saturated(m_comparisons, attributes * (attributes + declared), m_cap * 64);
        }
    }

    View m_text;
    qint64 m_cap;
    std::unordered_set<std::u16string> m_declared; ///< General entities, external ones too.
    std::unordered_map<std::u16string, Entity> m_entities;
    std::unordered_map<std::u16string, Defaults> m_defaults;
    qint64 m_added = 0;
    qint64 m_comparisons = 0;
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

std::vector<ExternalEntity> externalEntities(const QString &text)
{
    return Expansion(viewOf(text)).externalEntities();
}

} // namespace platform
