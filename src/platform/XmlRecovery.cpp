#include "platform/XmlRecovery.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

namespace {

bool isBlank(char character)
{
    return xmlBlanks.find(character) != std::string_view::npos;
}

// Names as pugixml reads them: any byte of a multi-byte UTF-8 sequence is a letter.
bool startsName(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    return byte >= 0x80 || std::isalpha(byte) || character == '_' || character == ':';
}

bool continuesName(char character)
{
    return startsName(character) || std::isdigit(static_cast<unsigned char>(character))
           || character == '-' || character == '.';
}

void appendUtf8(std::string &text, char32_t code)
{
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | code >> 6);
        text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += char(0xE0 | code >> 12);
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xF0 | code >> 18);
        text += char(0x80 | (code >> 12 & 0x3F));
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
}

/// The code of a numeric reference "&#...;" at the start of `raw` and its length; the code is
/// nothing when it names no character that a text can hold. Nothing at all when `raw` does not
/// begin with a complete numeric reference.
std::optional<std::pair<std::optional<char32_t>, std::size_t>>
numericReference(std::string_view raw)
{
    if (raw.substr(0, 2) != "&#")
        return std::nullopt;
    const bool hex = raw.size() > 2 && raw[2] == 'x';
    const int base = hex ? 16 : 10;
    std::size_t end = hex ? 3 : 2;
    std::uint64_t code = 0;
    for (; end < raw.size(); ++end) {
        const char digit = raw[end];
        int value = -1;
        if (std::isdigit(static_cast<unsigned char>(digit)))
            value = digit - '0';
        else if (hex && std::isxdigit(static_cast<unsigned char>(digit)))
            value = std::tolower(static_cast<unsigned char>(digit)) - 'a' + 10;
        if (value < 0)
            break;
        // Anything past U+10FFFF is as wrong as its exact value.
        code = std::min<std::uint64_t>(code * base + value, 0x110000);
    }
    if (end == (hex ? 3U : 2U) || end >= raw.size() || raw[end] != ';')
        return std::nullopt;
    const bool encodable = code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return std::pair{encodable ? std::optional<char32_t>(char32_t(code)) : std::nullopt, end + 1};
}

std::string_view nameAt(std::string_view text, std::size_t start)
{
    std::size_t end = start;
    if (end < text.size() && startsName(text[end])) {
        while (end < text.size() && continuesName(text[end]))
            ++end;
    }
    return text.substr(start, end - start);
}

/// Line ends as an XML reader sees them: CR LF and a lone CR become LF.
std::string withLineFeeds(std::string_view raw)
{
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r')
            text += raw[i];
        else if (i + 1 >= raw.size() || raw[i + 1] != '\n')
            text += '\n';
    }
    return text;
}

/// An attribute value as an XML reader sees it: every literal white space becomes a blank, a
/// CR LF one blank.
std::string withBlanks(std::string_view raw)
{
    std::string text = withLineFeeds(raw);
    for (char &character : text) {
        if (isBlank(character))
            character = ' ';
    }
    return text;
}

class Recovery
{
public:
    Recovery(pugi::xml_document &document, std::string_view text)
        : m_document(document),
          m_text(text)
    {}

    void run()
    {
        for (std::size_t at = 0; at < m_text.size();) {
            if (m_text[at] != '<') {
                const std::size_t next = std::min(m_text.find('<', at), m_text.size());
                m_pendingText += m_text.substr(at, next - at);
                at = next;
            } else if (const auto end = markupAt(at)) {
                at = *end;
            } else {
                m_pendingText += '<';
                ++at;
            }
        }
        flushText();
    }

private:
    /// Reads the markup that begins at `at` and gives the position after it; nothing when the
    /// '<' there begins nothing complete.
    std::optional<std::size_t> markupAt(std::size_t at)
    {
        const std::string_view rest = m_text.substr(at);
        if (rest.substr(0, 4) == "<!--")
            return enclosed(at, "<!--", "-->", pugi::node_comment);
        if (rest.substr(0, 9) == "<![CDATA[")
            return enclosed(at, "<![CDATA[", "]]>", pugi::node_cdata);
        if (rest.substr(0, 9) == "<!DOCTYPE")
            return doctype(at);
        if (rest.substr(0, 2) == "<!")
            return unknownDeclaration(at);
        if (rest.substr(0, 2) == "<?")
            return instruction(at);
        if (rest.substr(0, 2) == "</")
            return endTag(at);
        if (rest.size() > 1 && startsName(rest[1]))
            return startTag(at);
        return std::nullopt;
    }

    /// A comment or character data. One that holds the opening of another of its kind lacks its
    /// own end: it is text, so that it takes none of the markup up to the end of the other.
    std::optional<std::size_t> enclosed(std::size_t at, std::string_view opening,
                                        const char *closing, pugi::xml_node_type type)
    {
        const std::size_t end = findFrom(closing, at + opening.size());
        if (end == std::string_view::npos
            || findFrom(std::string(opening).c_str(), at + opening.size()) < end)
            return std::nullopt;
        flushText();
        // Character data has no place outside the root element.
        if (type == pugi::node_comment || !m_open.empty())
            parent().append_child(type).set_value(
                withLineFeeds(m_text.substr(at + opening.size(), end - at - opening.size()))
                    .c_str());
        return end + std::strlen(closing);
    }

    /// A declaration of the document type is kept only when it comes first and pugixml takes it
    /// up to the '>' found here, and only the first is tried, so that no number of them makes the
    /// parse slow; one that pugixml refuses would make every copy of the document faulty, and one
    /// that it ends earlier, at a bracket in quotes, would take the elements after it. Any other
    /// is read like any unknown declaration.
    std::optional<std::size_t> doctype(std::size_t at)
    {
        if (!m_open.empty() || m_document.first_child() || m_doctypeTried)
            return unknownDeclaration(at);
        m_doctypeTried = true;
        int depth = 0;
        std::size_t end = at + 9;
        for (; end < m_text.size() && (m_text[end] != '>' || depth > 0); ++end)
            depth += m_text[end] == '[' ? 1 : m_text[end] == ']' ? -1 : 0;
        pugi::xml_document alone;
        if (end == m_text.size()
            || !alone.load_string((std::string(m_text.substr(at, end + 1 - at)) + "<r/>").c_str(),
                                  pugi::parse_doctype)
            || alone.first_child().next_sibling() != alone.last_child()) {
            return unknownDeclaration(at);
        }
        flushText();
        m_document.append_copy(alone.first_child());
        return end + 1;
    }

    /// Skipped up to its '>'. One that runs into markup first is text, as a tag without its '>'
    /// ends where the next markup begins; else that '>' would be the end of the next element, and
    /// the element would be lost.
    std::optional<std::size_t> unknownDeclaration(std::size_t at)
    {
        // Both searches stop at the next '<', so that many of these cost no more than one.
        const std::size_t next = std::min(m_text.find('<', at + 1), m_text.size());
        const std::size_t end = m_text.substr(0, next).find('>', at);
        if (end == std::string_view::npos)
            return std::nullopt;
        flushText();
        return end + 1;
    }

    /// An instruction is a name, then "?>" or white space and a value up to "?>". A '<?' that
    /// begins none, or one that runs into markup before its "?>", is text, as a declaration that
    /// runs into markup is: else a declaration that lacks its '?' would take every element up to
    /// the next "?>".
    std::optional<std::size_t> instruction(std::size_t at)
    {
        const std::string_view target = nameAt(m_text, at + 2);
        const std::size_t start = at + 2 + target.size();
        // The search stops at the next '<', so that many of these cost no more than one.
        const std::size_t next = std::min(m_text.find('<', at + 1), m_text.size());
        const std::size_t end = m_text.substr(0, next).find("?>", start);
        if (target.empty() || end == std::string_view::npos
            || (end != start && !isBlank(m_text[start])))
            return std::nullopt;
        flushText();
        std::string lowerTarget(target);
        for (char &character : lowerTarget)
            character = char(std::tolower(static_cast<unsigned char>(character)));
        // The declaration is not kept: the writer makes its own.
        if (lowerTarget != "xml") {
            std::string_view value = m_text.substr(start, end - start);
            value.remove_prefix(std::min(value.find_first_not_of(xmlBlanks), value.size()));
            pugi::xml_node node = parent().append_child(pugi::node_pi);
            node.set_name(std::string(target).c_str());
            node.set_value(withLineFeeds(value).c_str());
        }
        return end + 2;
    }

    std::size_t endTag(std::size_t at)
    {
        const std::string name(nameAt(m_text, at + 2));
        std::size_t end = std::min(m_text.find_first_of("<>", at + 2), m_text.size());
        if (end < m_text.size() && m_text[end] == '>')
            ++end;
        flushText();
        const auto open = m_openNames.find(name);
        if (open != m_openNames.end() && open->second > 0) {
            while (closeInnermost() != name) {
            }
        }
        return end;
    }

    std::size_t startTag(std::size_t at)
    {
        flushText();
        const std::string_view name = nameAt(m_text, at + 1);
        // At the deepest level an element holds no element: those in it follow it. All is kept,
        // and no nesting makes the written file grow with the square of its depth.
        pugi::xml_node container = m_open.size() < maxXmlDepth ? parent() : m_open.back().parent();
        pugi::xml_node element = container.append_child(pugi::node_element);
        element.set_name(std::string(name).c_str());
        std::unordered_set<std::string> attributes;
        for (std::size_t next = at + 1 + name.size();;) {
            next = std::min(m_text.find_first_not_of(xmlBlanks, next), m_text.size());
            if (next == m_text.size() || m_text[next] == '<') {
                // A tag without its '>' ends where the next markup begins.
                open(element);
                return next;
            }
            if (m_text[next] == '>') {
                open(element);
                return next + 1;
            }
            if (m_text.substr(next, 2) == "/>")
                return next + 2;
            if (startsName(m_text[next]))
                next = attribute(element, attributes, next);
            else
                ++next;
        }
    }

    /// Reads one attribute and gives the position after it.
    std::size_t attribute(pugi::xml_node element, std::unordered_set<std::string> &names,
                          std::size_t at)
    {
        const std::string name(nameAt(m_text, at));
        std::size_t next =
            std::min(m_text.find_first_not_of(xmlBlanks, at + name.size()), m_text.size());
        if (next == m_text.size() || m_text[next] != '=')
            return next;
        next = std::min(m_text.find_first_not_of(xmlBlanks, next + 1), m_text.size());
        std::string_view raw;
        if (next < m_text.size() && (m_text[next] == '"' || m_text[next] == '\'')) {
            // No value holds a literal '<'; one that runs into it lacks its closing quote.
            const char closing[] = {m_text[next], '<', '\0'};
            const std::size_t end =
                std::min(m_text.find_first_of(closing, next + 1), m_text.size());
            raw = m_text.substr(next + 1, end - next - 1);
            next = end < m_text.size() && m_text[end] != '<' ? end + 1 : end;
        } else {
            std::size_t end = next;
            while (end < m_text.size() && !isBlank(m_text[end]) && m_text[end] != '<'
                   && m_text[end] != '>' && m_text.substr(end, 2) != "/>")
                ++end;
            raw = m_text.substr(next, end - next);
            next = end;
        }
        // The first of two attributes of one name is the one that every lookup finds.
        if (names.insert(name).second) {
            bool faulty = false;
            element.append_attribute(name.c_str())
                .set_value(decodedReferences(withBlanks(raw), faulty).c_str());
        }
        return next;
    }

    void flushText()
    {
        bool faulty = false;
        const std::string text = decodedReferences(withLineFeeds(m_pendingText), faulty);
        m_pendingText.clear();
        // Text outside the root element is dropped, as the reader of sound documents does.
        if (!m_open.empty() && text.find_first_not_of(xmlBlanks) != std::string::npos)
            parent().append_child(pugi::node_pcdata).set_value(text.c_str());
    }

    /// Where `what` next begins at or after `from`. Each search is remembered, since the parse
    /// only moves on: its answer holds for every start up to what it found, so that many openings
    /// before one end, or without any, cost no more than one.
    std::size_t findFrom(const char *what, std::size_t from)
    {
        const auto last = m_searches.find(what);
        if (last != m_searches.end() && from >= last->second.from && from <= last->second.found)
            return last->second.found;
        const std::size_t found = m_text.find(what, from);
        m_searches[what] = {from, found};
        return found;
    }

    pugi::xml_node parent() const
    {
        return m_open.empty() ? pugi::xml_node(m_document) : m_open.back();
    }

    void open(pugi::xml_node element)
    {
        m_open.push_back(element);
        ++m_openNames[element.name()];
    }

    std::string closeInnermost()
    {
        std::string name = m_open.back().name();
        --m_openNames[name];
        m_open.pop_back();
        return name;
    }

    pugi::xml_document &m_document;
    std::string_view m_text;
    std::string m_pendingText;
    // Every element that is open, also those past the deepest level, which lie beside their
    // parents: an end tag is matched to the one that the text names.
    std::vector<pugi::xml_node> m_open;
    // How many of the open elements have each name, so that an end tag that matches none is
    // known at once, however deep the nesting.
    std::unordered_map<std::string, int> m_openNames;
    struct Search
    {
        std::size_t from = 0;
        std::size_t found = 0; ///< npos when there is none.
    };
    std::unordered_map<std::string, Search> m_searches;
    bool m_doctypeTried = false;
};

} // namespace

std::string decodedReferences(std::string_view raw, bool &faulty)
{
    static constexpr std::pair<std::string_view, char> named[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    text.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t next = std::min(raw.find('&', at), raw.size());
        text += raw.substr(at, next - at);
        at = next;
        if (at == raw.size())
            break;
        const std::string_view rest = raw.substr(at);
        if (const auto reference = numericReference(rest)) {
            if (reference->first)
                appendUtf8(text, *reference->first);
            else
                faulty = true;
            at += reference->second;
            continue;
        }
        const auto entity =
            std::find_if(std::begin(named), std::end(named), [&](const auto &entry) {
                return rest.substr(0, entry.first.size()) == entry.first;
            });
        if (entity != std::end(named)) {
            text += entity->second;
            at += entity->first.size();
        } else {
            text += '&';
            ++at;
        }
    }
    return text;
}

void recoverXml(pugi::xml_document &document, std::string_view text)
{
    Recovery(document, text).run();
}

} // namespace platform
