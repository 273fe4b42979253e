#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <optional>
#include <vector>

// Lenient XML, on pugixml's tree. Nothing here recurses, so no depth of nesting can crash it.

namespace platform {

/// The text of an XML file, in the encoding that its byte-order mark or declaration names and
/// otherwise in UTF-8. Nothing when the bytes are not in that encoding.
[[nodiscard]] std::optional<QString> decodeXml(const QByteArray &content);

/// Whether a conforming reader reads the text in time and memory within a small multiple of its
/// size: what the entities and the attributes' defaults of its document type add, and the checks
/// of each element's attributes against each other, stay within a bound tied to that size. Known
/// before anything is expanded. False also for a document type whose parameter entities may
/// declare more, since what they declare is known only once they are read.
[[nodiscard]] bool isReadableInProportion(const QString &text);

/// The most characters that `isReadableInProportion` lets the entities of the text add in all. A
/// conforming reader of a text that it allows need hold no single reference to fewer.
[[nodiscard]] int expansionLimitFor(const QString &text);

/// Fills the document, comments and all; false when the text has faults. A well-formed document is
/// read as any conforming reader reads it, whatever its instructions, character data and document
/// type hold, with the entities that its document type declares replaced and the defaults of its
/// attributes added. One with faults then holds all that could be read, before the faults and after
/// them, and its texts are UTF-8 in any case. A document whose entities, defaults or attributes
/// would take more than `isReadableInProportion` allows has faults too: it is read as if its
/// document type declared nothing. A reference in a text that the reader does not expand, to an
/// external entity or to one that only an outer document type declares, is a node of its own,
/// and is written back as it stands.
/// Elements nested deeper than 256 levels are a fault too: they are read at that level.
bool parseXml(pugi::xml_document &document, const QString &text);

/// The first element of that name at any depth below `parent`; a null node when there is none.
[[nodiscard]] pugi::xml_node findElement(pugi::xml_node parent, const char *name);

/// All elements of that name at any depth below `parent`, in document order.
[[nodiscard]] std::vector<pugi::xml_node> findElements(pugi::xml_node parent, const char *name);

/// Nothing when the element has no such attribute.
[[nodiscard]] std::optional<QString> attributeText(pugi::xml_node element, const char *name);

/// Changes an attribute, or adds it after the others.
void setAttribute(pugi::xml_node element, const char *name, const QString &value);

/// Bytes that `prettyXml` writes at most unless told otherwise: far more than any settings file
/// holds, and far less than would strain the memory.
constexpr int prettyXmlLimit = 64 * 1024 * 1024;

/// The document in UTF-8 with the platform's line ends: a declaration, then every tag and every
/// text on a line of its own, indented by one blank a level. Nothing when that would take more
/// than `limit` bytes (line ends counted as one byte).
[[nodiscard]] std::optional<QByteArray> prettyXml(const pugi::xml_document &document,
                                                  int limit = prettyXmlLimit);

} // namespace platform
