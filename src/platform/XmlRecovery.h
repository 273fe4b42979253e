#pragma once

#include <QString>

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parts of the lenient XML reader that go beyond what pugixml reads: references that it would
// turn into text that is not UTF-8, and documents with faults.

namespace platform {

/// How deep elements are read nested in each other, the root element counted as the first level.
/// Deeper ones are faults; they are read at the deepest level.
constexpr std::size_t maxXmlDepth = 256;

/// What XML counts as white space.
constexpr std::string_view xmlBlanks = " \t\r\n";

/// Text or an attribute value with its references replaced by their characters. A reference to
/// a character that UTF-8 cannot carry or that would end the text (0, a surrogate, anything beyond
/// U+10FFFF) is left out and sets `faulty`. An ampersand that begins no reference stays as it is.
[[nodiscard]] std::string decodedReferences(std::string_view raw, bool &faulty);

/// Reads a text with faults into an empty document, as far as it can. A '<' that begins nothing
/// complete is text, and so is one that would take the markup after it: a comment or character
/// data that holds the opening of another of its kind, and an instruction or a declaration that
/// runs into a '<'. An end tag closes the open element of its name, and an end tag that matches
/// none is skipped; an attribute keeps the value that was read, or is left out when it has none;
/// what is open at the end is closed there; an element past `maxXmlDepth` holds no element, and
/// those that it would hold follow it. Nothing recurses, and the time is linear in the text.
void recoverXml(pugi::xml_document &document, std::string_view text);

/// An external parsed entity that a document type declares, and where in the text its
/// declaration stands.
struct ExternalEntity
{
    qsizetype declaration = 0;
    qsizetype length = 0;
    QString name;
};

/// Where the text `isReadableInProportion`, the external entities of its internal subset that a
/// reference can name, in the order of their declarations: one look at the document type gives
/// both.
[[nodiscard]] std::optional<std::vector<ExternalEntity>>
readableExternalEntities(const QString &text);

} // namespace platform
